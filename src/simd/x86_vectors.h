#pragma once

#include <cstddef>
#include <cstdint>

#include "simd/x86.h"

#if PELLORA_SIMD_X86
// The vector operations the SSE2 and AVX2 kernels share, so that each loop is
// written once over its width. Vectors go by reference, so that no call's ABI
// depends on the instruction set; each path's loop is flattened into one
// function of its target, where these are inlined.
namespace pellora::simd {

struct Sse2Vec {
  using V = __m128i;
  static constexpr std::size_t kWidth = 16;
  PELLORA_SSE2 static void Load(V& v, const char* p) {
    v = _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
  }
  PELLORA_SSE2 static void Splat(V& v, char c) { v = _mm_set1_epi8(c); }
  // Lanes of v equal to a or to b; with kLow, lanes at most a (unsigned):
  // v <= a exactly when min(v, a) == v.
  template <bool kLow>
  PELLORA_SSE2 static void Matches(V& out, const V& v, const V& a, const V& b) {
    if constexpr (kLow)
      out = _mm_cmpeq_epi8(_mm_min_epu8(v, a), v);
    else
      out = _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b));
  }
  PELLORA_SSE2 static void And(V& x, const V& y) { x = _mm_and_si128(x, y); }
  PELLORA_SSE2 static std::uint32_t Mask(const V& v) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(v));
  }
};

struct Avx2Vec {
  using V = __m256i;
  static constexpr std::size_t kWidth = 32;
  PELLORA_AVX2 static void Load(V& v, const char* p) {
    v = _mm256_loadu_si256(static_cast<const __m256i*>(static_cast<const void*>(p)));
  }
  PELLORA_AVX2 static void Splat(V& v, char c) { v = _mm256_set1_epi8(c); }
  template <bool kLow>
  PELLORA_AVX2 static void Matches(V& out, const V& v, const V& a, const V& b) {
    if constexpr (kLow)
      out = _mm256_cmpeq_epi8(_mm256_min_epu8(v, a), v);
    else
      out = _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b));
  }
  PELLORA_AVX2 static void And(V& x, const V& y) { x = _mm256_and_si256(x, y); }
  PELLORA_AVX2 static std::uint32_t Mask(const V& v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
  }
};

}  // namespace pellora::simd
#endif
