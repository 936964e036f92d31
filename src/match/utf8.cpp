/*
 * Checks text by decoding it one sequence at a time, and encodes single code points by splitting
 * their bits into six-bit groups, highest first.
 */
#include "match/utf8.h"

namespace pellora {

bool IsValidUtf8(std::string_view s) {
  char32_t c;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = DecodeUtf8(s.data() + i, s.size() - i, &c);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void AppendUtf8(char32_t c, std::string* out) {
  auto put = [out](std::uint32_t b) { out->push_back(static_cast<char>(b)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC: its top four bits, then two groups of six.
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

}  // namespace pellora
