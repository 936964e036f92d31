#pragma once

#include <functional>
#include <thread>

#include "platform/file_io.h"

namespace pellora {

// Tells, from a thread of its own, when the reader of a pipe or socket
// the output goes to has gone (| head -1), so the search can end at once,
// even while it has nothing to write. Does nothing for other outputs.
class ReaderWatch {
 public:
  ReaderWatch(int fd, std::function<void()> gone);
  ~ReaderWatch();
  ReaderWatch(const ReaderWatch&) = delete;
  ReaderWatch& operator=(const ReaderWatch&) = delete;

 private:
  void Watch(int fd);

  std::function<void()> m_gone;
  UniqueFd m_wakeRead, m_wakeWrite;
  std::thread m_thread;
};

}  // namespace pellora
