#pragma once

#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace pellora::bench {

// A file's lines one by one, through a large buffer; each line without its
// line feed (a last line without one counts too).
class LineReader {
 public:
  explicit LineReader(const std::string& path);
  bool IsOpen() const { return static_cast<bool>(m_fd); }
  // The next line, valid until the next call; false at the end or on a read error.
  bool Next(std::string_view* line);
  bool Failed() const { return m_failed; }

 private:
  void Fill();

  UniqueFd m_fd;
  std::string m_buffer;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  bool m_eof = false;
  bool m_failed = false;
};

}  // namespace pellora::bench
