#include "simd/pair_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "simd/each_path.h"

namespace pellora::simd {
namespace {

constexpr std::size_t npos = std::string_view::npos;

using Table = std::array<std::uint8_t, 256>;

Table Identity() {
  Table t;
  for (int x = 0; x < 256; ++x) t[x] = static_cast<std::uint8_t>(x);
  return t;
}

// Letter case folded and every byte up to 0x20 read as a blank, as a search
// that ignores case and control bytes reads its text.
Table FoldedBlanks() {
  Table t = Identity();
  for (int x = 'A'; x <= 'Z'; ++x) t[x] = static_cast<std::uint8_t>(x - 'A' + 'a');
  for (int x = 0; x <= 0x20; ++x) t[x] = ' ';
  return t;
}

struct Case {
  std::string needle;
  Table table;
  PairFilter filter;
};

std::size_t Reference(const Case& c, const std::string& hay, std::size_t from) {
  const std::size_t m = c.needle.size();
  for (std::size_t i = from; i + m <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < m &&
           c.table[static_cast<std::uint8_t>(hay[i + k])] == static_cast<std::uint8_t>(c.needle[k]))
      ++k;
    if (k == m) return i;
  }
  return npos;
}

ByteSet One(char b) {
  return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b), false};
}

ByteSet Two(char a, char b) {
  return {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), false};
}

constexpr ByteSet kLow{0, 0, true};

// Filters of each kind the vector paths test: one value, two values, the low
// range, both positions on one byte; and one they must leave to the scalar loop.
std::vector<Case> Cases() {
  const std::string high = "\xe9t\xe9";
  const std::string nul = std::string("a\0b", 3);
  return {
      {"ab", Identity(), {2, 0, 1, One('a'), One('b'), true}},
      {high, Identity(), {3, 0, 1, One('\xe9'), One('t'), true}},
      {nul, Identity(), {3, 1, 2, One('\0'), One('b'), true}},
      {"x", Identity(), {1, 0, 0, One('x'), One('x'), true}},
      {"hello", FoldedBlanks(), {5, 0, 4, Two('h', 'H'), Two('o', 'O'), true}},
      {"a b", FoldedBlanks(), {3, 1, 0, kLow, Two('a', 'A'), true}},
      {"  ", FoldedBlanks(), {2, 0, 1, kLow, kLow, true}},
      {"q z", FoldedBlanks(), {3, 0, 2, Two('q', 'Q'), Two('z', 'Z'), false}},
  };
}

// The needle, as the table reads it back, at every position of buffers of
// the edge lengths; and each with its last byte spoilt, a candidate that fails.
std::vector<std::string> Hays(const std::string& needle) {
  std::vector<std::string> hays;
  for (char fill : {'.', '\x80'})
    for (std::size_t n : test::kEdgeLengths) {
      hays.emplace_back(n, fill);
      for (std::size_t at = 0; at + needle.size() <= n; ++at) {
        std::string hay(n, fill);
        hay.replace(at, needle.size(), needle);
        hays.push_back(hay);
        hay[at + needle.size() - 1] = '#';
        hays.push_back(hay);
      }
    }
  // Long buffers of the needle's own bytes and their other case: candidates everywhere.
  for (unsigned seed = 1; seed <= 3; ++seed)
    hays.push_back(test::RandomBuffer(20000, needle + "AHOQZ\t.", seed));
  hays.push_back(test::RandomBuffer(50000, test::AllBytes(), 4));
  return hays;
}

TEST(SimdPairFilter, FindsWhatAPlainSearchFindsOnEveryPath) {
  for (const Case& c : Cases()) {
    const std::vector<std::string> hays = Hays(c.needle);
    test::OnEachPath([&](Path path) {
      for (const std::string& hay : hays)
        for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{33}}) {
          if (from + c.needle.size() > hay.size()) continue;
          ASSERT_EQ(
              FindFiltered(c.filter, c.needle.data(), c.table.data(), hay.data(), hay.size(), from),
              Reference(c, hay, from))
              << PathName(path) << " needle " << c.needle << " size " << hay.size() << " from "
              << from;
        }
    });
  }
}

}  // namespace
}  // namespace pellora::simd
