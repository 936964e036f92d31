/*
 * Counts the bytes equal to b, 16 at a time where SSE2 may be used and by words of 8 otherwise.
 * The vector loop gives its last bytes, fewer than 16, to the scalar one.
 */
#include "simd/count_byte.h"

#include <algorithm>
#include <bit>

#include "simd/path.h"
#include "simd/swar.h"
#include "simd/x86.h"

namespace pellora::simd {
namespace {

std::size_t CountScalar(const char* p, std::size_t n, char b) {
  std::size_t count = 0, i = 0;
  const auto byte = static_cast<std::uint8_t>(b);
  // The bit count is a byte count because Equal marks each equal byte with a single bit.
  for (; i + 8 <= n; i += 8)
    count += static_cast<std::size_t>(std::popcount(swar::Equal(swar::Load(p + i), byte)));
  for (; i < n; ++i) count += p[i] == b;
  return count;
}

#if PELLORA_SIMD_X86
PELLORA_SSE2 std::size_t CountSse2(const char* p, std::size_t n, char b) {
  std::size_t count = 0, i = 0;
  // Byte counters, summed before any of them can overflow.
  const __m128i want = _mm_set1_epi8(b);
  const __m128i zero = _mm_setzero_si128();
  while (n - i >= 16) {
    // A round adds at most 1 to each counter, so 255 rounds just fit a byte. For n = 5000 the 312
    // blocks go as 255 and 57, and 8 bytes remain.
    const std::size_t rounds = std::min<std::size_t>((n - i) / 16, 255);
    __m128i acc = zero;
    for (std::size_t r = 0; r < rounds; ++r, i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      // An equal byte compares as -1, so subtracting it adds 1.
      acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, want));
    }
    // The sum of each 8-byte half, at most 2040, lands in 16-bit words 0 and 4.
    __m128i sums = _mm_sad_epu8(acc, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
  return count + CountScalar(p + i, n - i, b);
}
#endif

}  // namespace

// The SSE2 loop serves the AVX2 path too.
std::size_t CountByte(const char* p, std::size_t n, char b) {
#if PELLORA_SIMD_X86
  if (ActivePath() != Path::kScalar) return CountSse2(p, n, b);
#endif
  return CountScalar(p, n, b);
}

}  // namespace pellora::simd
