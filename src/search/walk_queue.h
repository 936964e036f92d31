#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace pellora {

// A directory waiting to be walked; root is its index among the roots, or
// -1 for a subdirectory.
struct WalkItem {
  std::string path;
  int root = -1;
};

// The directories still to walk, shared by the workers. Last in, first out,
// so the walk stays close to depth-first and the pile stays small. The walk
// is over when the pile is empty and no worker holds a directory that could
// add to it.
class WalkQueue {
 public:
  // The first items, walked in the order given.
  void Seed(std::vector<WalkItem> items);
  void PushAll(std::vector<std::string> subdirs);
  // Blocks until there is an item (true) or the walk is over (false). Each
  // item taken must be answered by Done().
  bool Pop(WalkItem* item);
  void Done();
  // Ends the walk: Pop gives nothing more.
  void Stop();

 private:
  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::vector<WalkItem> m_items;
  int m_busy = 0;
  bool m_stopped = false;
};

}  // namespace pellora
