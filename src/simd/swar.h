#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Eight bytes at a time in a plain 64-bit word, for the scalar paths. Every
// test is exact per byte: no carry crosses from one byte into the next.
namespace pellora::simd::swar {

inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHigh = 0x8080808080808080;

// The word whose lowest byte is p[0], whatever the byte order.
inline std::uint64_t Load(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

inline void Store(char* p, std::uint64_t w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  std::memcpy(p, &w, sizeof w);
}

// The high bit of each byte below limit (limit <= 0x80).
inline std::uint64_t Below(std::uint64_t w, std::uint8_t limit) {
  // The low seven bits plus (0x80 - limit) reach the high bit exactly when
  // they are limit or more, and never carry out of the byte.
  const std::uint64_t atLeast = ((w & ~kHigh) + kOnes * (0x80 - limit)) | w;
  return ~atLeast & kHigh;
}

// The high bit of each byte equal to b.
inline std::uint64_t Equal(std::uint64_t w, std::uint8_t b) {
  const std::uint64_t x = w ^ (kOnes * b);
  return ~(((x & ~kHigh) + ~kHigh) | x) & kHigh;
}

// The index of the byte of the lowest high bit; high must not be 0.
inline unsigned FirstByte(std::uint64_t high) {
  return static_cast<unsigned>(std::countr_zero(high)) / 8;
}

// The high bits gathered into one bit per byte, byte 0 in bit 0.
inline std::uint32_t Bits(std::uint64_t high) {
  return static_cast<std::uint32_t>(((high >> 7) * 0x0102040810204080) >> 56);
}

// 0xFF in each byte whose high bit is set.
inline std::uint64_t Spread(std::uint64_t high) {
  return (high >> 7) * 0xFF;
}

}  // namespace pellora::simd::swar
