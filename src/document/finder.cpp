/*
 * Searches raw bytes for a needle as they read through a byte map. Construction inverts the map
 * for each needle byte and picks two filter positions, preferring bytes that are rare in text. A
 * search then tests those two positions for many starts at once and confirms each survivor byte by
 * byte. Wide blocks hand their remainder to narrower ones and finally to the scalar loop, so the
 * lowest matching offset is returned whichever path runs.
 */
#include "document/finder.h"

#include "platform/cpu_features.h"

#include <bit>
#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PELLORA_FINDER_X86 1
#endif

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Bytes of source code and prose, the most common first; what is not listed
// (other control bytes, high bytes) is rarer still.
constexpr std::string_view kByCommonness =
    " etaoinsrlhdcu\nmpfgy.,b_w=();\"v-k/'x:*>{}<0\t1ETASIRNCOLD\rP2M#F&!BU[]+HG3$%|4W5V9876?@YKzjq"
    "XJQZ\\^~`";

unsigned ByteCommonness(std::uint8_t x) {
  std::size_t at = kByCommonness.find(static_cast<char>(x));
  // The earlier in the list, the higher the score: the last listed byte gets 4, still above the 2
  // or 1 of unlisted bytes.
  if (at != std::string_view::npos) return static_cast<unsigned>(4 * (kByCommonness.size() - at));
  return x >= 0x80 ? 2 : 1;
}

}  // namespace

// Inverts the map for one needle byte. If the map folds 'A' to 'a', target 'a' yields a = 'A' and
// b = 'a'.
Finder::ByteClass Finder::ClassOf(std::uint8_t target, const ByteMap& map) {
  ByteClass c;
  int count = 0;
  bool onlyLow = true;
  for (int x = 0; x < 256; ++x) {
    if (map.map[x] != target) continue;
    std::uint8_t raw = static_cast<std::uint8_t>(x);
    if (count == 0) c.a = raw;
    if (count == 1) c.b = raw;
    onlyLow = onlyLow && raw <= 0x20;
    ++count;
  }
  if (count == 0) c.none = true;
  // With b equal to a, the two-value compare also serves a single value.
  if (count == 1) c.b = c.a;
  if (count > 2) {
    // 0x21 is the number of values from 0 to 0x20, so the class is low only if it holds all of
    // them and nothing else.
    c.low = onlyLow && count == 0x21;
    c.other = !c.low;
  }
  return c;
}

unsigned Finder::Commonness(const ByteClass& c) {
  // The maximum never beats another score, so such a byte becomes the first filter only when every
  // needle byte is of this kind.
  if (c.other) return std::numeric_limits<unsigned>::max();
  if (c.low) {
    unsigned sum = 0;
    for (int x = 0; x <= 0x20; ++x) sum += ByteCommonness(static_cast<std::uint8_t>(x));
    return sum;
  }
  return ByteCommonness(c.a) + (c.b != c.a ? ByteCommonness(c.b) : 0);
}

// The needle is compared as given, so it must already be in mapped form. Under a map that folds
// 'A' to 'a', a needle holding 'A' has no raw byte for it and m_never is set.
Finder::Finder(std::string_view needle, const ByteMap& map) : m_needle(needle), m_map(map) {
  const std::size_t m = m_needle.size();
  if (m == 0) return;
  std::size_t best = 0, second = npos;
  unsigned bestScore = std::numeric_limits<unsigned>::max();
  std::vector<ByteClass> classes(m);
  for (std::size_t k = 0; k < m; ++k) {
    classes[k] = ClassOf(static_cast<std::uint8_t>(m_needle[k]), map);
    m_never = m_never || classes[k].none;
    unsigned score = Commonness(classes[k]);
    if (score < bestScore) bestScore = score, best = k;
  }
  // The second filter byte should differ from the first, or it filters little.
  unsigned secondScore = std::numeric_limits<unsigned>::max();
  // The first pass skips bytes equal to the first filter byte; the second accepts any other
  // position. For "aaa" the first finds nothing and the second takes index 1, beside index 0.
  for (int pass = 0; pass < 2 && second == npos; ++pass) {
    for (std::size_t k = 0; k < m; ++k) {
      if (k == best || (pass == 0 && m_needle[k] == m_needle[best])) continue;
      unsigned score = Commonness(classes[k]);
      if (second == npos || score < secondScore) secondScore = score, second = k;
    }
  }
  // A one-byte needle, or a second class the vector code cannot test, uses the first filter twice.
  // That is why m_vector need look only at m_c1.
  if (second == npos || classes[second].other) second = best;
  m_i1 = best;
  m_i2 = second;
  m_c1 = classes[best];
  m_c2 = classes[second];
  m_vector = !m_c1.other;
#ifdef PELLORA_FINDER_X86
  m_avx2 = m_vector && CpuHasAvx2();
#endif
}

// Reads a full needle length from at, so callers pass only starts that leave that many bytes.
bool Finder::Verify(const char* at) const {
  for (std::size_t k = 0; k < m_needle.size(); ++k)
    if (m_map(at[k]) != m_needle[k]) return false;
  return true;
}

std::size_t Finder::Find(const char* hay, std::size_t n, std::size_t from) const {
  const std::size_t m = m_needle.size();
  // Testing from > n first keeps n - from from wrapping. With n = 10, from = 8 and a needle of 3,
  // only 2 bytes remain and the result is npos.
  if (from > n || m > n - from || m_never) return npos;
  if (m == 0) return from;
#ifdef PELLORA_FINDER_X86
  if (m_avx2) return FindAvx2(hay, n, from);
  if (m_vector) return FindSse2(hay, n, from);
#endif
  return FindScalar(hay, n, from);
}

std::size_t Finder::FindScalar(const char* hay, std::size_t n, std::size_t from) const {
  const std::size_t last = n - m_needle.size();
  const char lead = m_needle[m_i1];
  for (std::size_t i = from; i <= last; ++i)
    if (m_map(hay[i + m_i1]) == lead && Verify(hay + i)) return i;
  return npos;
}

#ifdef PELLORA_FINDER_X86
namespace {

// Lanes whose byte reads as the class: one or two raw values, or every byte
// up to 0x20 (v <= 0x20 exactly when min(v, 0x20) == v).
template <bool kLow>
inline __m128i Matches128(__m128i v, __m128i a, __m128i b) {
  if (kLow) return _mm_cmpeq_epi8(_mm_min_epu8(v, a), v);
  return _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b));
}

// The target attribute enables AVX2 for this function alone; m_avx2 keeps it from running on a
// processor without it.
template <bool kLow>
__attribute__((target("avx2"))) inline __m256i Matches256(__m256i v, __m256i a, __m256i b) {
  if (kLow) return _mm256_cmpeq_epi8(_mm256_min_epu8(v, a), v);
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b));
}

// Unaligned loads are needed because the start plus a filter offset can fall on any address.
inline __m128i Load128(const char* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
}

__attribute__((target("avx2"))) inline __m256i Load256(const char* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(static_cast<const void*>(p)));
}

}  // namespace

// The flags fix the kind of compare at compile time, so the loop does not branch on it.
template <bool kLow1, bool kLow2>
std::size_t Finder::Sse2Loop(const char* hay, std::size_t n, std::size_t i) const {
  const std::size_t m = m_needle.size();
  const __m128i a1 = _mm_set1_epi8(m_c1.low ? 0x20 : static_cast<char>(m_c1.a));
  const __m128i b1 = _mm_set1_epi8(static_cast<char>(m_c1.b));
  const __m128i a2 = _mm_set1_epi8(m_c2.low ? 0x20 : static_cast<char>(m_c2.a));
  const __m128i b2 = _mm_set1_epi8(static_cast<char>(m_c2.b));
  // Every candidate of a block is a full start: i + 15 + m <= n.
  for (; i + m + 15 <= n; i += 16) {
    // Lane j stands for a needle starting at i + j. Both offsets are below m, so the loop bound
    // also keeps these loads within n.
    __m128i hit = _mm_and_si128(Matches128<kLow1>(Load128(hay + i + m_i1), a1, b1),
                                Matches128<kLow2>(Load128(hay + i + m_i2), a2, b2));
    // Lowest bit first gives the earliest start; mask & (mask - 1) clears it. A mask of binary
    // 1010 tries lanes 1 and 3.
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask; mask &= mask - 1) {
      std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
      if (Verify(hay + at)) return at;
    }
  }
  // i may now be one past the last start: n = 100 and m = 5 leave i = 96 against a last start of
  // 95, and the scalar loop ends at once.
  return FindScalar(hay, n, i);
}

template <bool kLow1, bool kLow2>
__attribute__((target("avx2"))) std::size_t Finder::Avx2Loop(const char* hay, std::size_t n,
                                                             std::size_t i) const {
  const std::size_t m = m_needle.size();
  const __m256i a1 = _mm256_set1_epi8(m_c1.low ? 0x20 : static_cast<char>(m_c1.a));
  const __m256i b1 = _mm256_set1_epi8(static_cast<char>(m_c1.b));
  const __m256i a2 = _mm256_set1_epi8(m_c2.low ? 0x20 : static_cast<char>(m_c2.a));
  const __m256i b2 = _mm256_set1_epi8(static_cast<char>(m_c2.b));
  for (; i + m + 31 <= n; i += 32) {
    __m256i hit = _mm256_and_si256(Matches256<kLow1>(Load256(hay + i + m_i1), a1, b1),
                                   Matches256<kLow2>(Load256(hay + i + m_i2), a2, b2));
    for (unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit)); mask; mask &= mask - 1) {
      std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
      if (Verify(hay + at)) return at;
    }
  }
  // Of 60 possible starts, 32 are tested here, 16 by the SSE2 loop and 12 by the scalar one.
  return FindSse2(hay, n, i);
}

std::size_t Finder::FindSse2(const char* hay, std::size_t n, std::size_t from) const {
  if (m_c1.low)
    return m_c2.low ? Sse2Loop<true, true>(hay, n, from) : Sse2Loop<true, false>(hay, n, from);
  return m_c2.low ? Sse2Loop<false, true>(hay, n, from) : Sse2Loop<false, false>(hay, n, from);
}

// Reached only through m_avx2; turns the two runtime classes into one of four compiled loops.
std::size_t Finder::FindAvx2(const char* hay, std::size_t n, std::size_t from) const {
  if (m_c1.low)
    return m_c2.low ? Avx2Loop<true, true>(hay, n, from) : Avx2Loop<true, false>(hay, n, from);
  return m_c2.low ? Avx2Loop<false, true>(hay, n, from) : Avx2Loop<false, false>(hay, n, from);
}
#endif

}  // namespace pellora
