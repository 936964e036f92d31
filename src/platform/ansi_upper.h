#pragma once

#include <cstddef>
#include <cstdint>

namespace pellora {

// Upper-casing of single-byte text: a-z plus the Windows-1252 letters from 0x80
// up. Both sides of every case-insensitive comparison go through this table.
extern const std::uint8_t kAnsiUpper[256];

inline char AnsiUpperChar(char c) {
  return static_cast<char>(kAnsiUpper[static_cast<std::uint8_t>(c)]);
}

void AnsiUpper(char* text, std::size_t n);

}  // namespace pellora
