#pragma once

#include <string>
#include <string_view>

namespace pellora {

// Buffered output to a descriptor that checks every write: the first error
// is kept and nothing more is written after it.
class OutputWriter {
 public:
  explicit OutputWriter(int fd) : m_fd(fd) {}

  void Write(std::string_view bytes);
  // Writes out what is buffered; false when any write has failed.
  bool Flush();
  // The errno of the first failed write, 0 while none has failed.
  int Error() const { return m_error; }

 private:
  void Drain();

  int m_fd;
  int m_error = 0;
  std::string m_buffer;
};

}  // namespace pellora
