/*
 * Checks how a loaded document hands out its lines: a clamped window of lines, lookup by index
 * before and after a deletion, and tab expansion. Each line is its own number, so a wrong index
 * shows at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

class LinesTest : public ::testing::Test {
 protected:
  void Load(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += std::to_string(i) + "\n";
    ASSERT_TRUE(doc.Load(dir.Write("n", bytes), 0, false));
  }
  static std::vector<std::string> Numbers(std::initializer_list<int> list) {
    std::vector<std::string> out;
    for (int i : list) out.push_back(std::to_string(i) + "\n");
    return out;
  }
  test::TempDir dir;
  CFileBuf doc;
};

TEST_F(LinesTest, GetLinesClampsToTheDocument) {
  Load(8);
  std::vector<std::string> out{"stale"};
  EXPECT_TRUE(doc.GetLines(5, 10, out));
  EXPECT_EQ(out, Numbers({5, 6, 7}));
  // A start past the end is pulled back to the last line, so a non-empty document yields at least
  // one line.
  EXPECT_TRUE(doc.GetLines(20, 10, out));
  EXPECT_EQ(out, Numbers({7}));
  EXPECT_TRUE(doc.GetLines(2, 2, out));
  EXPECT_EQ(out, Numbers({2, 3, 4}));  // a window of two lines gets one more
  CFileBuf empty;
  EXPECT_FALSE(empty.GetLines(0, 5, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(LinesTest, GetLinePositionFromAnywhereAfterEdits) {
  Load(20000);
  EXPECT_FALSE(doc.GetLinePosition(doc.GetLineCount()));
  EXPECT_FALSE(doc.GetLinePosition(-1));
  // The indices jump both ways, so a lookup cannot rely on being asked in order.
  for (LineIndex i : {10, 5, 19999, 0, 12000, 11999, 3})
    EXPECT_EQ(doc.GetLine(doc.GetLinePosition(i)), std::to_string(i) + "\n");
  ASSERT_TRUE(doc.DeleteLines(100, 199));
  // Both ends of the deletion count, so 100 lines go and index 150 now holds "250".
  for (LineIndex i : {150, 99, 19899, 10000, 9999})
    EXPECT_EQ(doc.GetLine(doc.GetLinePosition(i)), std::to_string(i < 100 ? i : i + 100) + "\n");
}

TEST(ExpandTabs, StopsAtMultiplesOfTheTabSize) {
  std::string out;
  EXPECT_EQ(CFileBuf::ExpandTabs("a\tb", out, 4), 5u);
  EXPECT_EQ(out, "a   b");
  // The tab gives two blanks, the control byte and the line feed one each.
  EXPECT_EQ(CFileBuf::ExpandTabs("\t\x01\n", out, 2), 4u);
  EXPECT_EQ(out, "    ");
}

}  // namespace
}  // namespace pellora
