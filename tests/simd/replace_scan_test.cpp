#include "simd/replace_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "simd/each_path.h"

namespace pellora::simd {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct Result {
  std::string out;
  long count = 0;
  bool operator==(const Result&) const = default;
};

// The whole input through blocks of room bytes, or through windows that decide
// their bytes only up to the longest old string before their end.
Result Replaced(const Entries& entries, bool avx2, const std::string& in, std::size_t room,
                std::size_t window) {
  ReplaceScan scan;
  for (const auto& [old, replacement] : entries) scan.Add(old, replacement);
  scan.Seal(avx2);
  std::vector<char> block(room + scan.Slack());
  Result r;
  for (std::size_t pos = 0; pos < in.size();) {
    const std::size_t n =
        window ? std::min(window + scan.LongestOld(), in.size() - pos) : in.size() - pos;
    const std::size_t limit = pos + n == in.size() ? n : n - scan.LongestOld();
    std::size_t written = 0;
    pos += scan.RunUpTo(in.data() + pos, n, limit, block.data(), room, &written, &r.count);
    r.out.append(block.data(), written);
  }
  return r;
}

// Tables for each scan: a few entries (vector probes, one of them a byte map),
// more entries than probes on few first bytes, and many first bytes (the
// table scan on every path); old bytes from 0x80 and NUL among them.
std::vector<Entries> Tables() {
  return {
      {{"ab", "X"}, {"a", "yy"}, {"\xe9", "e"}, {std::string(1, '\0'), "<nul>"}},
      {{"q", "Q"}},
      {{"long old string", std::string(40, '#')}, {"lo", ""}},
      {{"a1", "1"},
       {"a2", "2"},
       {"a3", "3"},
       {"a4", "4"},
       {"a5", "5"},
       {"b1", "6"},
       {"b2", "7"},
       {"b3", "8"},
       {"b4", "9"},
       {"\xff\xfe", "0"}},
      {{"c", "C"},
       {"d", "D"},
       {"e", "E"},
       {"f", "F"},
       {"g", "G"},
       {"h", "H"},
       {"i", "I"},
       {"j", "J"},
       {"k", "K"},
       {"l", "L"}},
  };
}

// The old strings at every position of buffers of the edge lengths, and long
// random inputs full of candidates.
std::vector<std::string> Inputs(const Entries& entries) {
  std::vector<std::string> inputs;
  std::string alphabet = "..";
  for (const auto& [old, replacement] : entries) {
    alphabet += old;
    for (std::size_t n : test::kEdgeLengths)
      for (std::size_t at = 0; at + old.size() <= n; ++at) {
        std::string in(n, '.');
        inputs.push_back(in.replace(at, old.size(), old));
      }
  }
  for (unsigned seed = 1; seed <= 3; ++seed)
    inputs.push_back(test::RandomBuffer(5000, alphabet, seed));
  inputs.push_back(test::RandomBuffer(5000, test::AllBytes(), 4));
  return inputs;
}

TEST(SimdReplaceScan, EveryPathReplacesAsTheScalarOne) {
  for (const Entries& entries : Tables()) {
    for (const std::string& in : Inputs(entries)) {
      for (auto [room, window] :
           {std::pair<std::size_t, std::size_t>{1 << 16, 0}, {7, 0}, {100, 50}}) {
        Result scalar;
        {
          test::ForcedPath forced(Path::kScalar);
          scalar = Replaced(entries, true, in, room, window);
        }
        test::OnEachPath([&](Path path) {
          for (bool avx2 : {true, false})
            ASSERT_EQ(Replaced(entries, avx2, in, room, window), scalar)
                << PathName(path) << " avx2 " << avx2 << " size " << in.size() << " room " << room
                << " window " << window;
        });
      }
    }
  }
}

TEST(SimdReplaceScan, AnEarlierEntryWinsAndAShadowedOneNeverDoes) {
  const Entries entries = {{"a", "1"}, {"ab", "2"}, {"b", "3"}};
  const std::string in = std::string(70, 'a') + "ab" + std::string(70, 'b');
  const Result want{std::string(71, '1') + std::string(71, '3'), 142};
  test::OnEachPath([&](Path path) {
    EXPECT_EQ(Replaced(entries, true, in, 1 << 16, 0), want) << PathName(path);
  });
}

}  // namespace
}  // namespace pellora::simd
