#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellora::regex {

// A line of a buffer: [begin, end), its line feed not included.
struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The line of buf[0..n) that holds pos (pos may be a line's end).
LineRange LineAround(const char* buf, std::size_t n, std::size_t pos);

// The bytes after a final line feed are no line of their own, as grep
// counts lines; an empty buffer is one empty line.
inline bool PastLastLine(const char* buf, std::size_t n, std::size_t pos) {
  return pos >= n && n > 0 && buf[n - 1] == '\n';
}

bool IsAscii(std::string_view text);
bool IsUtf8(std::string_view text);

// \w as the patterns read it: ASCII letters, digits and the underscore.
inline bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace pellora::regex
