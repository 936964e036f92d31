#pragma once

#include <cstddef>
#include <cstdint>

namespace pellora::simd {

// The raw bytes that stand for one needle byte: one or two values (a and b),
// or every byte up to 0x20 (low).
struct ByteSet {
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  bool low = false;
};

// Two positions of a needle whose byte sets filter the candidates before the
// exact check.
struct PairFilter {
  std::size_t size = 0;  // of the needle, 1 or more
  std::size_t i1 = 0, i2 = 0;
  ByteSet s1, s2;
  // Whether the sets stand for their positions exactly, so that the vector
  // paths may test them; otherwise every path takes the scalar loop.
  bool sets = false;
};

// The first i >= from where hay[i..i+size), each raw byte x read as
// table[x] (256 entries), equals needle[0..size); npos when there is none.
// The caller has checked that from + size <= n.
std::size_t FindFiltered(const PairFilter& f, const char* needle, const std::uint8_t* table,
                         const char* hay, std::size_t n, std::size_t from);

}  // namespace pellora::simd
