#include "match/regex_text.h"

#include <cstring>

namespace pellora::regex {

LineRange LineAround(const char* buf, std::size_t n, std::size_t pos) {
  LineRange line{0, n};
  if (pos > 0) {
    const void* lf = memrchr(buf, '\n', pos);
    if (lf) line.begin = static_cast<const char*>(lf) - buf + 1;
  }
  if (pos < n) {
    const void* lf = std::memchr(buf + pos, '\n', n - pos);
    if (lf) line.end = static_cast<const char*>(lf) - buf;
  }
  return line;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    std::size_t len = 0;
    char32_t min = 0;
    if (c < 0x80) {
      ++p;
      continue;
    }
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
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += len;
  }
  return true;
}

}  // namespace pellora::regex
