/*
 * Finds line and character boundaries in a byte buffer and tells whether bytes are ASCII or valid
 * UTF-8. The functions keep no state and allocate nothing. CharacterStart asks IsUtf8 whether the
 * bytes around a position really form one character, so a position in broken input stays where it
 * is.
 */
#include "match/regex_text.h"

#include <cstdint>
#include <cstring>

namespace pellora::regex {

LineRange LineAround(const char* buf, std::size_t n, std::size_t pos) {
  LineRange line{0, n};
  if (pos > 0) {
    // Only bytes before pos are searched, so a line feed at pos ends its own line: in "ab\ncd",
    // pos 2 gives [0, 2) and pos 3 gives [3, 5).
    const void* lf = memrchr(buf, '\n', pos);
    if (lf) line.begin = static_cast<const char*>(lf) - buf + 1;
  }
  if (pos < n) {
    const void* lf = std::memchr(buf + pos, '\n', n - pos);
    if (lf) line.end = static_cast<const char*>(lf) - buf;
  }
  return line;
}

std::size_t CharacterStart(const char* buf, std::size_t n, std::size_t pos) {
  const auto byte = [buf](std::size_t i) { return static_cast<unsigned char>(buf[i]); };
  if (pos >= n || (byte(pos) & 0xC0) != 0x80) return pos;
  // A UTF-8 lead byte stands at most three bytes back. For C3 A9 with pos 1, the lead at 0 has
  // length 2, so the result is 2.
  for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
    const unsigned char lead = byte(pos - back);
    if ((lead & 0xC0) == 0x80) continue;
    const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::size_t begin = pos - back;
    if (len <= back || begin + len > n || !IsUtf8({buf + begin, len})) return pos;
    return begin + len;
  }
  return pos;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

namespace {

bool AsciiBlock(const unsigned char* p) {
  std::uint64_t words[4];
  std::memcpy(words, p, sizeof words);
  return ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Text is mostly ASCII: 32 bytes at a time while it is.
    if (end - p >= 32 && AsciiBlock(p)) {
      p += 32;
      continue;
    }
    const unsigned char c = *p;
    std::size_t len = 0;
    char32_t min = 0;
    if (c < 0x80) {
      ++p;
      continue;
    }
    // C0 and C1 could only start overlong forms, and F5 upwards lies past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, min = 0x10000;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < len) return false;
    char32_t cp = c & (0xFF >> (len + 1));
    for (std::size_t i = 1; i < len; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += len;
  }
  return true;
}

}  // namespace pellora::regex
