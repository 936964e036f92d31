#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "search/search_listener.h"

namespace pellora {

// Carries the workers' news to the listener from a thread of its own that
// shares the process's descriptor table: the workers' private tables hold
// none of the program's descriptors, and a handler may need one (an event
// loop's wake-up). Each call returns once the listener has been told, so the
// listener sees the walk as it stands.
class ListenerCourier {
 public:
  ListenerCourier() = default;
  ~ListenerCourier() { Join(); }
  ListenerCourier(const ListenerCourier&) = delete;
  ListenerCourier& operator=(const ListenerCourier&) = delete;

  // False when there is no listener, or its thread cannot be started: the
  // calls then reach the listener directly, on the caller's thread.
  bool Start(ISearchListener* listener, const ThreadStarter& start);
  void HitsReady();
  // The last call; the courier's thread ends after it.
  void Finished();
  void Join();

 private:
  // Makes the call itself when there is no courier's thread: true then.
  bool Direct(void (ISearchListener::*call)());
  void Loop();

  ISearchListener* m_listener = nullptr;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::uint64_t m_asked = 0;  // guarded by m_mutex; HitsReady calls so far
  std::uint64_t m_told = 0;   // guarded by m_mutex; of those, the ones the listener has had
  bool m_finished = false;    // guarded by m_mutex
};

}  // namespace pellora
