#pragma once

#include <functional>
#include <thread>

namespace pellora {

// Told from the search's own threads, while the walk waits; keep the handlers
// short and thread-safe. They run on a thread that shares the process's
// descriptors, so they may wake an event loop.
class ISearchListener {
 public:
  virtual ~ISearchListener() = default;
  // Hits are waiting for TakeHits; told once each time the batch stops being empty.
  virtual void OnHitsReady() {}
  // The walk is over (finished or cancelled); TakeHits gives the last hits.
  virtual void OnSearchFinished() {}
};

// Starts one of the search's threads; throws std::system_error when it
// cannot, as std::thread does. Tests stand in one that fails.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

}  // namespace pellora
