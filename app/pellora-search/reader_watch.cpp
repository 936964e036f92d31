#include "reader_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace pellora {

ReaderWatch::ReaderWatch(int fd, std::function<void()> gone) : m_gone(std::move(gone)) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  m_wakeRead = UniqueFd(ends[0]);
  m_wakeWrite = UniqueFd(ends[1]);
  try {
    m_thread = std::thread(&ReaderWatch::Watch, this, fd);
  } catch (const std::system_error&) {
    // Without the watch, a reader's going is seen at the next write.
  }
}

ReaderWatch::~ReaderWatch() {
  if (!m_thread.joinable()) return;
  const char byte = 0;
  while (::write(m_wakeWrite.Get(), &byte, 1) < 0 && errno == EINTR) {
  }
  m_thread.join();
}

void ReaderWatch::Watch(int fd) {
  // Asked for no event, a pipe's writing end still reports POLLERR once
  // no reader is left, and a socket POLLHUP.
  pollfd fds[2] = {{fd, 0, 0}, {m_wakeRead.Get(), POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents & (POLLERR | POLLHUP)) {
      m_gone();
      return;
    }
  }
}

}  // namespace pellora
