/*
 * Chooses which two needle bytes a vector filter looks for, then searches with it. The constructor
 * works out for each needle byte which raw bytes read as it through the map, scores them by how
 * common they are, and keeps the two places with the lowest scores. Find checks the bounds and
 * passes filter, needle and map on. The needle must already be in mapped form, since a byte that
 * the map never yields makes the whole needle unfindable.
 */
#include "match/finder.h"

#include <limits>
#include <vector>

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Bytes of source code and prose, the most common first; what is not listed
// (other control bytes, high bytes) is rarer still.
constexpr std::string_view kByCommonness =
    " etaoinsrlhdcu\nmpfgy.,b_w=();\"v-k/'x:*>{}<0\t1ETASIRNCOLD\rP2M#F&!BU[]+HG3$%|4W5V9876?@YKzjq"
    "XJQZ\\^~`";

unsigned ByteCommonness(std::uint8_t x) {
  // The blank, at position 0, scores highest and the last listed byte scores 4, so a listed byte
  // outranks the 2 and 1 of the unlisted ones.
  std::size_t at = kByCommonness.find(static_cast<char>(x));
  if (at != std::string_view::npos) return static_cast<unsigned>(4 * (kByCommonness.size() - at));
  return x >= 0x80 ? 2 : 1;
}

}  // namespace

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
  // A lone value fills both slots, and Commonness then counts it once.
  if (count == 1) c.b = c.a;
  if (count > 2) {
    // 0x21 different values, none above 0x20, can only be the full range 0 to 0x20. Other sets of
    // three or more go to other.
    c.low = onlyLow && count == 0x21;
    c.other = !c.low;
  }
  return c;
}

unsigned Finder::Commonness(const ByteClass& c) {
  // The comparison with bestScore is strict, so such a class is never preferred; best stays 0 when
  // the needle has no other kind.
  if (c.other) return std::numeric_limits<unsigned>::max();
  if (c.low) {
    unsigned sum = 0;
    for (int x = 0; x <= 0x20; ++x) sum += ByteCommonness(static_cast<std::uint8_t>(x));
    return sum;
  }
  return ByteCommonness(c.a) + (c.b != c.a ? ByteCommonness(c.b) : 0);
}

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
  // The second pass runs only when each byte equals the best one: "aaa" gets places 0 and 1.
  for (int pass = 0; pass < 2 && second == npos; ++pass) {
    for (std::size_t k = 0; k < m; ++k) {
      if (k == best || (pass == 0 && m_needle[k] == m_needle[best])) continue;
      unsigned score = Commonness(classes[k]);
      if (second == npos || score < secondScore) secondScore = score, second = k;
    }
  }
  // A one-byte needle has no second place, so both filter bytes are then the same one.
  if (second == npos || classes[second].other) second = best;
  m_filter.size = m;
  m_filter.i1 = best;
  m_filter.i2 = second;
  m_filter.s1 = SetOf(classes[best]);
  m_filter.s2 = SetOf(classes[second]);
  // The vector filter cannot test a first class of some other set.
  m_filter.sets = !classes[best].other;
}

std::size_t Finder::Find(const char* hay, std::size_t n, std::size_t from) const {
  const std::size_t m = m_needle.size();
  // from > n is tested first, or n - from would wrap around.
  if (from > n || m > n - from || m_never) return npos;
  if (m == 0) return from;
  return simd::FindFiltered(m_filter, m_needle.data(), m_map.map, hay, n, from);
}

}  // namespace pellora
