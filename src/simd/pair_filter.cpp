/*
 * Finds the first place where a needle equals the haystack read through a byte table. The vector
 * loops test two needle positions for a whole block of starts at once, and Verify checks each
 * start that passes both. FindFiltered picks the widest search the active path allows. A wide loop
 * hands its remaining starts to the narrow one and that one to FindScalar, each going on from
 * where the last stopped, so the lowest match wins.
 */
#include "simd/pair_filter.h"

#include <bit>
#include <string_view>

#include "simd/path.h"
#include "simd/x86_vectors.h"

namespace pellora::simd {
namespace {

constexpr std::size_t npos = std::string_view::npos;

struct Query : PairFilter {
  const char* needle;
  const std::uint8_t* table;
};

// Only the haystack byte goes through the table, so the needle must already hold table values: if
// nothing maps to 'A', a needle with 'A' never matches.
inline bool Verify(const Query& f, const char* at) {
  for (std::size_t k = 0; k < f.size; ++k)
    if (f.table[static_cast<std::uint8_t>(at[k])] != static_cast<std::uint8_t>(f.needle[k]))
      return false;
  return true;
}

std::size_t FindScalar(const Query& f, const char* hay, std::size_t n, std::size_t from) {
  // Would wrap if the needle were longer than the haystack, hence the caller's check. A from of
  // last + 1, which the vector loop can leave, just yields npos.
  const std::size_t last = n - f.size;
  const auto lead = static_cast<std::uint8_t>(f.needle[f.i1]);
  for (std::size_t i = from; i <= last; ++i)
    if (f.table[static_cast<std::uint8_t>(hay[i + f.i1])] == lead && Verify(f, hay + i)) return i;
  return npos;
}

#if PELLORA_SIMD_X86
// For a low set this is the upper bound that Matches compares against, and b goes unused.
char First(const ByteSet& s) {
  return s.low ? 0x20 : static_cast<char>(s.a);
}

template <class Vec, bool kLow1, bool kLow2>
std::size_t VectorLoop(const Query& f, const char* hay, std::size_t n, std::size_t i) {
  typename Vec::V a1, b1, a2, b2, hit, second;
  Vec::Splat(a1, First(f.s1));
  Vec::Splat(b1, static_cast<char>(f.s1.b));
  Vec::Splat(a2, First(f.s2));
  Vec::Splat(b2, static_cast<char>(f.s2.b));
  // Every candidate of a block is a full start: i + width - 1 + size <= n.
  for (; i + f.size + Vec::kWidth - 1 <= n; i += Vec::kWidth) {
    // Loading at i + i1 makes lane k stand for the start i + k, as the load at i2 does, so the two
    // results can be ANDed. With size 3, n 20 and 16 lanes, the block at 0 runs and starts 16 and
    // 17 are left over.
    Vec::Load(hit, hay + i + f.i1);
    Vec::template Matches<kLow1>(hit, hit, a1, b1);
    Vec::Load(second, hay + i + f.i2);
    Vec::template Matches<kLow2>(second, second, a2, b2);
    Vec::And(hit, second);
    // Clearing the lowest set bit visits starts in ascending order: mask 0b10100 tries i + 2, then
    // i + 4.
    for (std::uint32_t mask = Vec::Mask(hit); mask; mask &= mask - 1) {
      std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
      if (Verify(f, hay + at)) return at;
    }
  }
  // The rest of a wide loop goes through the narrow one.
  if constexpr (Vec::kWidth > Sse2Vec::kWidth)
    return VectorLoop<Sse2Vec, kLow1, kLow2>(f, hay, n, i);
  else
    return FindScalar(f, hay, n, i);
}

// The loop for the two sets' kinds.
template <class Vec>
std::size_t ByKinds(const Query& f, const char* hay, std::size_t n, std::size_t from) {
  // Chosen once here, so the loop has no branch on the kind of set.
  if (f.s1.low)
    return f.s2.low ? VectorLoop<Vec, true, true>(f, hay, n, from)
                    : VectorLoop<Vec, true, false>(f, hay, n, from);
  return f.s2.low ? VectorLoop<Vec, false, true>(f, hay, n, from)
                  : VectorLoop<Vec, false, false>(f, hay, n, from);
}

PELLORA_AVX2 __attribute__((flatten)) std::size_t FindAvx2(const Query& f, const char* hay,
                                                           std::size_t n, std::size_t from) {
  return ByKinds<Avx2Vec>(f, hay, n, from);
}

PELLORA_SSE2 __attribute__((flatten)) std::size_t FindSse2(const Query& f, const char* hay,
                                                           std::size_t n, std::size_t from) {
  return ByKinds<Sse2Vec>(f, hay, n, from);
}
#endif

}  // namespace

std::size_t FindFiltered(const PairFilter& filter, const char* needle, const std::uint8_t* table,
                         const char* hay, std::size_t n, std::size_t from) {
  const Query f{filter, needle, table};
#if PELLORA_SIMD_X86
  if (f.sets) {
    switch (ActivePath()) {
      case Path::kAvx2:
        return FindAvx2(f, hay, n, from);
      case Path::kSse2:
        return FindSse2(f, hay, n, from);
      case Path::kScalar:
        break;
    }
  }
#endif
  return FindScalar(f, hay, n, from);
}

}  // namespace pellora::simd
