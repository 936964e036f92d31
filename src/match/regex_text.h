#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "match/matcher.h"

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

// Where a match may begin at or after pos: behind the UTF-8 character pos is
// inside of (an empty match there would split it), else pos.
std::size_t CharacterStart(const char* buf, std::size_t n, std::size_t pos);
bool IsUtf8(std::string_view text);

// find(from) again until its match begins where a UTF-8 character does:
// the first match of a pattern that reads characters (or ASCII alone).
template <typename Find>
MatchResult AtCharacterStart(const char* buf, std::size_t n, std::size_t from, Find find) {
  for (;;) {
    from = CharacterStart(buf, n, from);
    const MatchResult result = find(from);
    if (!result.Found()) return result;
    const std::size_t next = CharacterStart(buf, n, result.span.begin);
    if (next == result.span.begin) return result;
    from = next;
  }
}

// \w as the patterns read it: ASCII letters, digits and the underscore.
inline bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace pellora::regex
