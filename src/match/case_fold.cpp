/*
 * Expands runs of case-folding data into a two-stage table at compile time and answers folding
 * queries from it. BuildTable gives a number to each block that folds something, and
 * FoldBeyondAscii reads a signed distance out of that block. The way back, from a folded form to
 * the code points behind it, is a sorted vector made from the same runs on first use, which
 * HasCaseVariants and CaseVariants search.
 */
#include "match/case_fold.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "match/case_fold_data.h"

namespace pellora {
namespace {

using fold_data::kFoldRuns;

// Two stages: a block number for each 128 code points, then the distance to
// the folded form within the block. Most blocks fold nothing and share the
// first, which is all zeros.
constexpr unsigned kBlockBits = 7;
constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
// One past the last run's end, so the runs must ascend: a higher code point in an earlier run
// could fall outside the block array.
constexpr char32_t kLimit = std::end(kFoldRuns)[-1].last + 1;
constexpr std::size_t kBlocks = (kLimit + kBlockSize - 1) / kBlockSize;

template <class Visit>
constexpr void ForEachMapping(Visit visit) {
  for (const auto& run : kFoldRuns)
    for (std::uint32_t c = run.first; c <= run.last; c += run.stride) visit(c, c + run.delta);
}

constexpr std::size_t CountFoldingBlocks() {
  std::array<bool, kBlocks> used{};
  ForEachMapping([&](std::uint32_t c, std::uint32_t) { used[c >> kBlockBits] = true; });
  return static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
}

constexpr std::size_t kFoldingBlocks = CountFoldingBlocks();
// Numbers 1 to kFoldingBlocks stand beside 0, the shared block, and all must fit a uint8_t.
static_assert(kFoldingBlocks < 255, "block numbers are bytes");

struct FoldTable {
  std::array<std::uint8_t, kBlocks> block{};
  std::array<std::array<std::int32_t, kBlockSize>, kFoldingBlocks + 1> delta{};
};

constexpr FoldTable BuildTable() {
  FoldTable t{};
  std::uint8_t next = 1;
  ForEachMapping([&](std::uint32_t c, std::uint32_t to) {
    std::uint8_t& b = t.block[c >> kBlockBits];
    // 0 also means that no number is assigned yet; next starts at 1, so the shared block is never
    // written.
    if (b == 0) b = next++;
    // The unsigned difference wraps and the cast makes it negative where the folded form is lower:
    // U+212A to 0x6B stores -8383 at index 42 of its block.
    t.delta[b][c & (kBlockSize - 1)] = static_cast<std::int32_t>(to - c);
  });
  return t;
}

constexpr FoldTable kTable = BuildTable();

// (folded form, code point) for every code point that folds to another,
// ordered; built once, for the preparation of a text.
const std::vector<std::pair<char32_t, char32_t>>& Inverse() {
  static const auto inverse = [] {
    std::vector<std::pair<char32_t, char32_t>> v;
    ForEachMapping([&](std::uint32_t c, std::uint32_t to) { v.emplace_back(to, c); });
    std::sort(v.begin(), v.end());
    return v;
  }();
  return inverse;
}

auto FoldingTo(char32_t folded) {
  const auto& v = Inverse();
  // The comparison looks at the folded form alone, so the 0 is a filler and the range takes in
  // each code point behind that form.
  return std::equal_range(v.begin(), v.end(), std::pair<char32_t, char32_t>{folded, 0},
                          [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace

char32_t FoldBeyondAscii(char32_t c) {
  if (c >= kLimit) return c;
  const std::uint8_t block = kTable.block[c >> kBlockBits];
  return static_cast<char32_t>(static_cast<std::int32_t>(c) +
                               kTable.delta[block][c & (kBlockSize - 1)]);
}

bool HasCaseVariants(char32_t c) {
  const char32_t folded = FoldCase(c);
  if (folded != c) return true;
  auto [first, last] = FoldingTo(folded);
  return first != last;
}

std::vector<char32_t> CaseVariants(char32_t c) {
  const char32_t folded = FoldCase(c);
  // Inverse() lacks the folded form, which folds to itself, so it is added here. The sort then
  // puts it in place: 6B, 4B, 212A becomes 4B, 6B, 212A.
  std::vector<char32_t> variants{folded};
  auto [first, last] = FoldingTo(folded);
  for (auto it = first; it != last; ++it) variants.push_back(it->second);
  std::sort(variants.begin(), variants.end());
  return variants;
}

}  // namespace pellora
