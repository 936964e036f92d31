/*
 * Computes the upper-case table at compile time and publishes it as a plain array, which AnsiUpper
 * applies to a buffer in place.
 */
#include "platform/ansi_upper.h"

#include <array>

namespace pellora {
namespace {

constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
  std::array<std::uint8_t, 256> t{};
  // Bytes without a capital map to themselves.
  for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::uint8_t>(c - 0x20);
  t[0x9A] = 0x8A;  // s caron
  t[0x9C] = 0x8C;  // oe
  t[0x9E] = 0x8E;  // z caron
  t[0xFF] = 0x9F;  // y diaeresis
  // 0xE9 becomes 0xC9; 0xFF stays out because its capital is not 0x20 below.
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) t[c] = static_cast<std::uint8_t>(c - 0x20);  // 0xF7 is the division sign
  return t;
}

constexpr auto kTable = MakeUpperTable();

}  // namespace

const std::uint8_t kAnsiUpper[256] = {
#define R(i) kTable[i], kTable[i + 1], kTable[i + 2], kTable[i + 3]
#define R16(i) R(i), R(i + 4), R(i + 8), R(i + 12)
    R16(0),   R16(16),  R16(32),  R16(48),  R16(64),  R16(80),  R16(96),  R16(112),
    R16(128), R16(144), R16(160), R16(176), R16(192), R16(208), R16(224), R16(240),
#undef R16
#undef R
};

// Converts exactly n bytes; a zero byte does not end the run.
void AnsiUpper(char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) text[i] = AnsiUpperChar(text[i]);
}

}  // namespace pellora
