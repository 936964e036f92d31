#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pellora {

// The candidate files of one large directory, shared out among the workers
// so that a directory of many files is not scanned by one thread alone.
struct FileBatch {
  std::string prefix;       // the directory's path with its '/'
  bool followLink = false;  // the directory is a root, which may be a link
  std::vector<std::string> names;
  std::vector<char> links;  // 1 where the name was listed as a link
};

// Work waiting for a worker: a directory to walk (root is its index among
// the roots, or -1 for a subdirectory), or a slice of a batch to scan.
struct WalkItem {
  std::string path;
  int root = -1;
  std::shared_ptr<const FileBatch> batch;
  std::size_t begin = 0, end = 0;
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
  // The slices [from, end) of the batch, step names each.
  void PushSlices(const std::shared_ptr<const FileBatch>& batch, std::size_t from,
                  std::size_t step);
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
  void Wake(std::size_t added);

  int m_busy = 0;
  std::size_t m_sleeping = 0;
  bool m_stopped = false;
};

}  // namespace pellora
