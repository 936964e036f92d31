#include "simd/line_split.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simd/each_path.h"

namespace pellora::simd {
namespace {

constexpr std::size_t kLine = 4095;
constexpr std::size_t kPiece = 4094;
constexpr std::size_t kKeep = kLine + 64;

// What one split of a whole input gave: the lines it ended, the line left
// open and where it stopped.
struct Outcome {
  std::vector<std::string> lines;
  std::string open;
  std::size_t stop = 0, raw = 0, col = 0;
  int firstEnd = 0;
  bool operator==(const Outcome&) const = default;
};

// Splits in as a loader does: each pause commits the lines ended and, when
// the room runs low, goes on in a fresh region of regionBytes.
Outcome Split(const std::string& in, std::size_t tab, std::size_t endRoom,
              std::size_t regionBytes) {
  std::vector<std::unique_ptr<char[]>> regions;
  std::vector<std::uint32_t> ends(endRoom);
  LineSplit s;
  s.tab = tab;
  s.maxLine = kLine;
  s.maxPiece = kPiece;
  s.keepRoom = kKeep;
  s.ends = ends.data();
  s.endRoom = endRoom;
  auto fresh = [&] {
    regions.push_back(std::make_unique<char[]>(regionBytes));
    s.dst = regions.back().get();
    s.room = regionBytes;
  };
  fresh();
  Outcome o;
  do {
    const char* line = s.dst;
    o.stop = SplitLines(s, in.data(), o.stop, in.size());
    for (std::size_t k = 0; k < s.endCount; line += ends[k++]) o.lines.emplace_back(line, ends[k]);
    EXPECT_EQ(line, s.dst);
    if (s.paused && s.room < kKeep) fresh();
  } while (s.paused);
  o.open.assign(s.dst, s.out);
  o.raw = s.raw;
  o.col = s.col;
  o.firstEnd = s.firstEnd;
  return o;
}

// Lines of the edge lengths, indented by up to three tabs, ending in LF or
// CR LF, holding the other controls, NUL, lone CRs and bytes from 0x80.
std::vector<std::string> Inputs() {
  std::vector<std::string> inputs;
  for (const char* end : {"\n", "\r\n"})
    for (std::size_t n : test::kEdgeLengths)
      for (std::size_t tabs = 0; tabs <= 3; ++tabs) {
        std::string line = std::string(tabs, '\t') + std::string(n, 'a');
        std::string in;
        for (int k = 0; k < 8; ++k) in += line + end;
        inputs.push_back(in + std::string(200, 'z'));
      }
  for (char special : {'\t', '\x01', '\x1f', ' ', '\0', '\r', '\x80', '\xff', '\n'})
    for (std::size_t at : {0, 1, 15, 16, 31, 32, 33, 63, 64, 65}) {
      std::string in(300, 'b');
      in[at] = special;
      inputs.push_back(in);
    }
  // Lines longer than a piece, and tabs that reach the line's limit.
  inputs.push_back(std::string(9000, 'c') + "\n" + std::string(100, 'd'));
  inputs.push_back(std::string(5000, '\t') + "\n" + std::string(100, 'd'));
  const std::string alphabet = std::string(40, 'e') + "\t\t\n\n\r\x01\x1f\x80\xff ";
  for (unsigned seed = 1; seed <= 6; ++seed)
    inputs.push_back(test::RandomBuffer(60000, alphabet, seed));
  return inputs;
}

TEST(SimdLineSplit, EveryPathSplitsAsTheScalarOne) {
  const std::vector<std::string> inputs = Inputs();
  for (std::size_t tab : {1, 3, 4, 8, 32})
    for (const std::string& in : inputs) {
      // Small ends and regions make it pause often.
      for (auto [endRoom, region] :
           {std::pair<std::size_t, std::size_t>{256, 1 << 20}, {3, kKeep + 100}}) {
        Outcome scalar;
        {
          test::ForcedPath forced(Path::kScalar);
          scalar = Split(in, tab, endRoom, region);
        }
        test::OnEachPath([&](Path path) {
          ASSERT_EQ(Split(in, tab, endRoom, region), scalar)
              << PathName(path) << " tab " << tab << " size " << in.size();
        });
      }
    }
}

TEST(SimdLineSplit, ExpandsTabsBlanksControlsAndEndsLinesInABlank) {
  const std::string in =
      "\tab\r\nc\x01"
      "d\n" +
      std::string(200, 'x');
  test::OnEachPath([&](Path path) {
    Outcome o = Split(in, 4, 256, 1 << 20);
    ASSERT_GE(o.lines.size(), 2u) << PathName(path);
    EXPECT_EQ(o.lines[0], "    ab ") << PathName(path);
    EXPECT_EQ(o.lines[1], "c d ") << PathName(path);
    EXPECT_EQ(o.firstEnd, 2) << PathName(path);
    EXPECT_EQ(o.open, in.substr(9, o.stop - 9)) << PathName(path);
  });
}

}  // namespace
}  // namespace pellora::simd
