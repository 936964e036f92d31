/*
 * Finds bytes below 0x20, tabs and line ends among them, or overwrites them with blanks. The two
 * public functions choose a loop by ActivePath; the wide loops take whole blocks and hand the rest
 * to the scalar ones, which go by words of 8 and then single bytes. Each path must give the same
 * result, and no load goes past n.
 */
#include "simd/control_bytes.h"

#include <bit>

#include "simd/path.h"
#include "simd/swar.h"
#include "simd/x86_vectors.h"

namespace pellora::simd {
namespace {

// i and the result both count from p, so the vector loop can pass its position on as it is.
std::size_t FindControlScalar(const char* p, std::size_t i, std::size_t n) {
  for (; i + 8 <= n; i += 8)
    if (std::uint64_t low = swar::Below(swar::Load(p + i), 0x20)) return i + swar::FirstByte(low);
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) < 0x20) return i;
  return n;
}

void BlankScalar(char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t w = swar::Load(p + i);
    const std::uint64_t low = swar::Spread(swar::Below(w, 0x20));
    // The mask must cover whole bytes: marked ones are cleared and filled with 0x20, so 41 09 42
    // becomes 41 20 42. A word without control bytes is not written back.
    if (low) swar::Store(p + i, (w & ~low) | (swar::kOnes * ' ' & low));
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) < 0x20) p[i] = ' ';
}

#if PELLORA_SIMD_X86
template <class Vec>
std::size_t FindControlVector(const char* p, std::size_t i, std::size_t n) {
  typename Vec::V top, v;
  Vec::Splat(top, 0x1F);
  for (; i + Vec::kWidth <= n; i += Vec::kWidth) {
    Vec::Load(v, p + i);
    Vec::template Matches<true>(v, v, top, top);
    // The mask's lowest bit stands for the first byte, so a mask of binary 1000 gives i + 3.
    if (std::uint32_t mask = Vec::Mask(v))
      return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
  return FindControlScalar(p, i, n);
}

// flatten inlines the template and its operations here, where the instruction set is enabled.
PELLORA_AVX2 __attribute__((flatten)) std::size_t FindControlAvx2(const char* p, std::size_t i,
                                                                  std::size_t n) {
  return FindControlVector<Avx2Vec>(p, i, n);
}

PELLORA_SSE2 __attribute__((flatten)) std::size_t FindControlSse2(const char* p, std::size_t i,
                                                                  std::size_t n) {
  return FindControlVector<Sse2Vec>(p, i, n);
}

PELLORA_AVX2 void BlankAvx2(char* p, std::size_t n) {
  // Unsigned max with a blank turns exactly the control bytes into blanks.
  const __m256i blank = _mm256_set1_epi8(0x20);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i* at = reinterpret_cast<__m256i*>(p + i);
    // 0x09 rises to 0x20 and 0x41 stays. A signed max would take 0xE9 for a negative number and
    // blank it too.
    _mm256_storeu_si256(at, _mm256_max_epu8(_mm256_loadu_si256(at), blank));
  }
  BlankScalar(p + i, n - i);
}
#endif

}  // namespace

std::size_t FindControl(const char* p, std::size_t from, std::size_t n) {
  // A start past the end also gives n, not from.
  if (from >= n) return n;
  switch (ActivePath()) {
#if PELLORA_SIMD_X86
    case Path::kAvx2:
      return FindControlAvx2(p, from, n);
    case Path::kSse2:
      return FindControlSse2(p, from, n);
#endif
    default:
      return FindControlScalar(p, from, n);
  }
}

// Without AVX2 the scalar path's words serve, as there is no SSE2 one.
void BlankControl(char* p, std::size_t n) {
#if PELLORA_SIMD_X86
  if (ActivePath() == Path::kAvx2) return BlankAvx2(p, n);
#endif
  BlankScalar(p, n);
}

}  // namespace pellora::simd
