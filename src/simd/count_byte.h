#pragma once

#include <cstddef>

namespace pellora::simd {

// How many bytes of p[0..n) equal b.
std::size_t CountByte(const char* p, std::size_t n, char b);

}  // namespace pellora::simd
