#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellora {

// The length of the valid UTF-8 sequence that begins at p[0..n), n >= 1,
// with its code point in *cp; 0 when the bytes there are none: a cut
// sequence, a stray continuation byte, an overlong form, a surrogate or a
// code point beyond U+10FFFF.
inline std::size_t DecodeUtf8(const char* p, std::size_t n, char32_t* cp) {
  const auto b0 = static_cast<std::uint8_t>(p[0]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  auto tail = [p](std::size_t k) { return static_cast<std::uint8_t>(p[k]) ^ 0x80u; };
  auto fits = [&](std::size_t len) {
    for (std::size_t k = 1; k < len; ++k)
      if (tail(k) > 0x3F) return false;
    return true;
  };
  if (b0 < 0xC2 || b0 > 0xF4) return 0;
  if (b0 < 0xE0) {
    if (n < 2 || !fits(2)) return 0;
    *cp = (char32_t{b0 & 0x1Fu} << 6) | tail(1);
    return 2;
  }
  if (b0 < 0xF0) {
    if (n < 3 || !fits(3)) return 0;
    const char32_t c = (char32_t{b0 & 0x0Fu} << 12) | (tail(1) << 6) | tail(2);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *cp = c;
    return 3;
  }
  if (n < 4 || !fits(4)) return 0;
  const char32_t c = (char32_t{b0 & 0x07u} << 18) | (tail(1) << 12) | (tail(2) << 6) | tail(3);
  if (c < 0x10000 || c > 0x10FFFF) return 0;
  *cp = c;
  return 4;
}

bool IsValidUtf8(std::string_view s);
void AppendUtf8(char32_t c, std::string* out);

}  // namespace pellora
