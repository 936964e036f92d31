#pragma once

#include <cstdint>
#include <string>

#include "platform/file_io.h"

namespace pellora {

// Reads a file line by line the way a text-mode stream does here: CR LF
// arrives as one LF, a CR without LF and 0x1A are ordinary bytes.
class TextModeReader {
 public:
  bool Open(const std::string& path);
  // At most maxBytes bytes of the next line, its LF included when it fits;
  // false at the end of the file or on a read error (see Failed).
  bool ReadString(std::string& line, std::size_t maxBytes);
  bool Failed() const { return m_failed; }
  // Bytes of the file consumed so far.
  std::int64_t Position() const { return m_position; }
  std::int64_t Length() const { return m_length; }

 private:
  bool Fill();
  int Peek();

  UniqueFd m_fd;
  std::string m_buffer;
  std::size_t m_next = 0;
  std::int64_t m_position = 0;
  std::int64_t m_length = 0;
  bool m_failed = false;
  bool m_eof = false;
};

}  // namespace pellora
