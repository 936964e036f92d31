/*
 * Compares Finder with a plain nested-loop search on random input, then pins down edge cases by
 * hand. A Finder gets its needle and ByteMap when built and then answers Find calls on a haystack.
 * The map is applied to the haystack's bytes alone, so a needle must already be in the form the
 * map produces.
 */
#include "match/finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pellora {
namespace {

using namespace std::string_view_literals;
constexpr std::size_t npos = std::string_view::npos;

// The bound adds rather than subtracts, so a needle longer than hay gives npos instead of a
// wrapped size. An empty needle returns from, if that is at most hay.size().
std::size_t NaiveFind(std::string_view hay, std::string_view needle, std::size_t from,
                      const ByteMap& map) {
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && map(hay[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return npos;
}

// Raw bytes drawn mostly from a few letters, blanks and controls so that
// partial matches are frequent, with the odd byte from anywhere.
char RandomByte(std::mt19937& rng) {
  // The sv suffix keeps the bytes behind the \0, where a view of a plain literal would end.
  static constexpr std::string_view kCommon = "aAbB \t\n\r\0\x1f\x20\xe9\xc9\x80\xff"sv;
  if (rng() % 8 == 0) return static_cast<char>(rng() % 256);
  return kCommon[rng() % kCommon.size()];
}

// A raw byte that reads as target, when there is one.
char RawFor(char target, const ByteMap& map, std::mt19937& rng) {
  std::vector<char> raws;
  for (int x = 0; x < 256; ++x)
    if (map(static_cast<char>(x)) == target) raws.push_back(static_cast<char>(x));
  // With no candidate the target itself is planted; it does not read as the needle, and both
  // searches must still agree.
  return raws.empty() ? target : raws[rng() % raws.size()];
}

TEST(FinderTest, AgreesWithNaiveSearch) {
  std::mt19937 rng(20240611);
  const ByteMap maps[] = {ByteMap::Make(true, true), ByteMap::Make(false, false),
                          ByteMap::Make(true, false), ByteMap::Make(false, true)};
  const std::size_t lengths[] = {1, 2, 3, 17, 64, 511};
  for (const ByteMap& map : maps) {
    for (std::size_t m : lengths) {
      for (int round = 0; round < 60; ++round) {
        std::string needle(m, '\0');
        // Mostly bytes a raw byte can read as; now and then one none can.
        for (char& c : needle) c = rng() % 50 ? map(RandomByte(rng)) : RandomByte(rng);
        std::string hay(rng() % 3000, '\0');
        for (char& c : hay) c = RandomByte(rng);
        // Plant a few copies, as raw bytes that read as the needle.
        for (int copies = rng() % 4; copies > 0 && hay.size() >= m; --copies) {
          std::size_t at = rng() % (hay.size() - m + 1);
          for (std::size_t k = 0; k < m; ++k) hay[at + k] = RawFor(needle[k], map, rng);
        }
        Finder finder(needle, map);
        // Every third round starts at a random offset up to hay.size() + 1, so a start past the
        // end occurs too.
        std::size_t from = round % 3 == 0 ? rng() % (hay.size() + 2) : 0;
        for (;;) {
          std::size_t want = from <= hay.size() ? NaiveFind(hay, needle, from, map) : npos;
          ASSERT_EQ(finder.Find(hay.data(), hay.size(), from), want)
              << "m=" << m << " n=" << hay.size() << " from=" << from;
          if (want == npos) break;
          // Stepping one byte, not m, makes overlapping hits count.
          from = want + 1;
        }
      }
    }
  }
}

TEST(FinderTest, BlankReadsEveryControlByte) {
  Finder finder("A B", ByteMap::Make(true, true));
  for (char c : std::string_view("\0\t\n\r\x1f ", 6)) {
    std::string hay = std::string("xxa") + c + "b";
    EXPECT_EQ(finder.Find(hay.data(), hay.size()), 2u) << int(c);
  }
  // The literal is split because \x7f would otherwise take the b as another hex digit. Neither '!'
  // nor 0x7F reads as a blank.
  std::string hay =
      "a!b a\x7f"
      "b";
  EXPECT_EQ(finder.Find(hay.data(), hay.size()), npos);
}

TEST(FinderTest, NeedleNoByteReadsAsIsNeverFound) {
  // The map turns each tab into a blank before the comparison, so a tab in the needle has nothing
  // to equal; 'a' under folding fares the same.
  std::string hay(100, '\t');
  EXPECT_EQ(Finder("\t", ByteMap::Make(true, false)).Find(hay.data(), hay.size()), npos);
  hay.assign(100, 'a');
  EXPECT_EQ(Finder("a", ByteMap::Make(false, true)).Find(hay.data(), hay.size()), npos);
}

TEST(FinderTest, EmptyNeedleIsFoundAtFrom) {
  Finder finder("", ByteMap::Make(true, true));
  EXPECT_EQ(finder.Find("abc", 3, 0), 0u);
  EXPECT_EQ(finder.Find("abc", 3, 3), 3u);
  EXPECT_EQ(finder.Find("abc", 3, 4), npos);
  EXPECT_EQ(finder.Find(nullptr, 0, 0), 0u);
}

}  // namespace
}  // namespace pellora
