/*
 * Finds or blanks bytes below 0x20, taking 32 or 16 bytes per step with a vector unsigned maximum
 * and leaving the rest to a scalar loop. Both public functions ask for AVX2 at run time; without
 * it the search uses SSE2, while blanking goes byte by byte. Bytes compare as unsigned, so those
 * from 0x80 up do not count as control bytes.
 */
#include "document/special_bytes.h"

#include <immintrin.h>

#include <cstdint>

#include "platform/cpu_features.h"

namespace pellora {
namespace {

std::size_t FindControlScalar(const char* p, std::size_t i, std::size_t n) {
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) < 0x20) return i;
  return n;
}

__attribute__((target("avx2"))) std::size_t FindControlAvx2(const char* p, std::size_t i,
                                                            std::size_t n) {
  const __m256i top = _mm256_set1_epi8(0x1F);
  for (; i + 32 <= n; i += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    // x <= 0x1F exactly when max(x, 0x1F) == 0x1F (unsigned)
    __m256i low = _mm256_cmpeq_epi8(_mm256_max_epu8(v, top), top);
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(low));
    // Bit k of the mask belongs to byte i + k, so the lowest set bit is the first hit: mask 0x28
    // with i = 64 gives 67.
    if (mask) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  // Fewer than 32 bytes remain, and another full load would read past n.
  return FindControlScalar(p, i, n);
}

std::size_t FindControlSse2(const char* p, std::size_t i, std::size_t n) {
  const __m128i top = _mm_set1_epi8(0x1F);
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(v, top), top);
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(low));
    if (mask) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return FindControlScalar(p, i, n);
}

}  // namespace

std::size_t FindControlByte(const char* p, std::size_t from, std::size_t n) {
  if (from >= n) return n;
  return CpuHasAvx2() ? FindControlAvx2(p, from, n) : FindControlSse2(p, from, n);
}

static void BlankScalar(char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) < 0x20) p[i] = ' ';
}

__attribute__((target("avx2"))) static void BlankAvx2(char* p, std::size_t n) {
  // Unsigned max with a blank turns exactly the control bytes into blanks.
  const __m256i blank = _mm256_set1_epi8(0x20);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i* at = reinterpret_cast<__m256i*>(p + i);
    // The maximum leaves 0x41 as it is and lifts 0x09 to 0x20, so the whole block can be stored
    // back without a test.
    _mm256_storeu_si256(at, _mm256_max_epu8(_mm256_loadu_si256(at), blank));
  }
  BlankScalar(p + i, n - i);
}

void BlankControlBytes(char* p, std::size_t n) {
  if (CpuHasAvx2()) return BlankAvx2(p, n);
  BlankScalar(p, n);
}

}  // namespace pellora
