#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "search/dir_node.h"

namespace pellora {

// The candidate files of one large directory, shared out among the workers
// so that a directory of many files is not scanned by one thread alone.
struct FileBatch {
  DirRef dir;
  std::string prefix;  // the directory's path with its '/'
  std::vector<std::string> names;
  std::vector<char> links;  // 1 where the name was listed as a link
};

struct SegmentedFile;

// Work waiting for a worker: a directory to walk, a slice of a batch to
// scan, or a segment (begin) of a large file.
struct WalkItem {
  DirRef dir;
  std::string path;  // the directory's, as results show it
  std::shared_ptr<const FileBatch> batch;
  std::size_t begin = 0, end = 0;
  std::shared_ptr<SegmentedFile> segmented = nullptr;
};

// The directories still to walk, shared by the workers. Last in, first out,
// so the walk stays close to depth-first and the pile stays small. The walk
// is over when the pile is empty and no worker holds a directory that could
// add to it.
class WalkQueue {
 public:
  // Directories to walk, the first one given next.
  void PushAll(std::vector<WalkItem> dirs);
  // The slices [from, end) of the batch, step names each.
  void PushSlices(const std::shared_ptr<const FileBatch>& batch, std::size_t from,
                  std::size_t step);
  // Segments [from, parts) of the file, the first one given next.
  void PushSegments(const std::shared_ptr<SegmentedFile>& file, int from, int parts);
  // Blocks until there is an item (true) or the walk is over (false). Each
  // item taken must be answered by Done().
  bool Pop(WalkItem* item);
  void Done();
  // Ends the walk: Pop gives nothing more.
  void Stop();

 private:
  void Wake(std::size_t added);

  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::vector<WalkItem> m_items;  // guarded by m_mutex
  int m_busy = 0;                 // guarded by m_mutex; items taken and not yet Done
  std::size_t m_sleeping = 0;     // guarded by m_mutex
  bool m_stopped = false;         // guarded by m_mutex
};

}  // namespace pellora
