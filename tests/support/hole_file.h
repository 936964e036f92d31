#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace pellora::test {

// A file of holes with a tail: reading it lasts while the machine reads
// that many zero bytes, about a second per GiB here, and takes no disk space.
inline bool WriteHoleFile(const std::string& path, off_t holes, std::string_view tail) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const off_t end = holes;
  bool ok = ::pwrite(fd, tail.data(), tail.size(), end) == static_cast<ssize_t>(tail.size());
  return ::close(fd) == 0 && ok;
}

}  // namespace pellora::test
