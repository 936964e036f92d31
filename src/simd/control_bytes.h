#pragma once

#include <cstddef>

namespace pellora::simd {

// The offset of the first byte below 0x20 in p[from..n), or n.
std::size_t FindControl(const char* p, std::size_t from, std::size_t n);

// Turns every byte below 0x20 of p[0..n) into a blank.
void BlankControl(char* p, std::size_t n);

}  // namespace pellora::simd
