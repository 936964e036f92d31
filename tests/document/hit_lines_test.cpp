#include "document/hit_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/scanner.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using Lines = std::vector<std::pair<std::int64_t, std::string>>;

Lines Flatten(const std::vector<HitLine>& lines) {
  Lines out;
  for (const HitLine& line : lines) out.emplace_back(line.number, line.text);
  return out;
}

struct Case {
  const char* name;
  std::string content;
  const char* text;
  bool matchCase, wholeWord;
  Lines want;
};

class HitLinesTest : public ::testing::TestWithParam<Case> {
 protected:
  test::TempDir m_dir;
};

TEST_P(HitLinesTest, FirstThreeLinesWhereHitsBegin) {
  const Case& c = GetParam();
  const std::string path = m_dir.Write("f", c.content);
  EXPECT_EQ(Flatten(ReadHitLines(path, c.text, c.matchCase, c.wholeWord, 3, 1 << 20)), c.want);
  // A file the list shows is one the scan finds: they agree on every case.
  EXPECT_EQ(FileScanner(c.text, c.matchCase).ScanFile(path, c.wholeWord), !c.want.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitLinesTest,
    ::testing::Values(
        Case{"FirstThreeOfFour",
             "a\nneedle 1\nb\nNEEDLE 2\nneedle 3\nneedle 4\n",
             "needle",
             false,
             false,
             {{2, "needle 1"}, {4, "NEEDLE 2"}, {5, "needle 3"}}},
        Case{"TwoHitsInALineCountOnce",
             "x needle needle\ny\nneedle",
             "needle",
             false,
             false,
             {{1, "x needle needle"}, {3, "needle"}}},
        Case{"CaseKept", "Needle\nneedle\n", "needle", true, false, {{2, "needle"}}},
        Case{"AcrossALineEndOnItsFirstLine",
             "one foo\nbar two\n",
             "foo bar",
             false,
             false,
             {{1, "one foo"}}},
        Case{"CrLfNotInTheText", "a\r\nneedle\r\n", "needle", false, false, {{2, "needle"}}},
        Case{"WholeWordSkipsLongerWords",
             "needles\nx needle\n",
             "needle",
             false,
             true,
             {{2, "x needle"}}},
        Case{"WholeWordAtTheLastByte", "needles\nneedle", "needle", false, true, {{2, "needle"}}},
        Case{"GapWithinReach",
             "ab cd\nabxxxxxxcd\nab.cd",
             "ab[2]cd",
             false,
             false,
             {{1, "ab cd"}, {3, "ab.cd"}}},
        Case{"NoHit", "nothing\n", "needle", false, false, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(HitLines, OnlyTheFirstBytesAreRead) {
  test::TempDir dir;
  const std::string path = dir.Write("f", "needle\n" + std::string(100, 'x') + "\nneedle\n");
  EXPECT_EQ(Flatten(ReadHitLines(path, "needle", false, false, 3, 50)), (Lines{{1, "needle"}}));
}

TEST(HitLines, AFileThatIsGoneHasNone) {
  test::TempDir dir;
  EXPECT_TRUE(ReadHitLines(dir.File("gone"), "needle", false, false, 3, 1 << 20).empty());
  EXPECT_TRUE(ReadHitLines(dir.Path(), "needle", false, false, 3, 1 << 20).empty());
}

}  // namespace
}  // namespace pellora
