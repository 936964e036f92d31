#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/recording_services.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

class FindTest : public ::testing::Test {
 protected:
  void Load(const std::string& bytes, int tab = 8) {
    ASSERT_TRUE(doc.Load(dir.Write("f", bytes), tab, false));
  }
  // Line and column of the next hit from line, or -1 and the end line.
  std::pair<LineIndex, int> Find(const char* text, LineIndex line, bool matchCase = false,
                                 bool wholeWord = false) {
    int column = -1;
    bool found = doc.FindNext({text, matchCase, wholeWord}, &line, &column);
    EXPECT_EQ(found, column >= 0);
    return {found ? line : -1 - line, column};
  }

  test::TempDir dir;
  CFileBuf doc;
};

TEST_F(FindTest, TextDocumentHits) {
  Load("zero\nalpha beta\ngamma\nfoobar foo\nxxabzcd\nEnd\n");
  EXPECT_EQ(Find("alpha", 1), std::make_pair(LineIndex{1}, 0));  // the start line itself
  EXPECT_EQ(Find("BETA", 0), std::make_pair(LineIndex{1}, 6));
  EXPECT_EQ(Find("BETA", 0, true).second, -1);
  EXPECT_EQ(Find("foo", 0, false, true), std::make_pair(LineIndex{3}, 0));  // first occurrence
  EXPECT_EQ(Find("ab[3]cd", 0), std::make_pair(LineIndex{4}, 2));
  EXPECT_EQ(Find("", 2), std::make_pair(LineIndex{2}, 0));
  EXPECT_EQ(Find("", 2, false, true).second, -1);
  EXPECT_EQ(Find("a g", 0).second, -1);                         // never across two lines
  EXPECT_EQ(Find("end ", 0), std::make_pair(LineIndex{5}, 0));  // the line end is a blank
}

TEST_F(FindTest, MissEndsOnTheLastLineAndBadStartsChangeNothing) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "line\n";
  Load(ten);
  EXPECT_EQ(Find("absent", 4), std::make_pair(LineIndex{-1 - 9}, -1));
  LineIndex line = 10;
  int column = 77;
  EXPECT_FALSE(doc.FindNext({"line", false, false}, &line, &column));
  EXPECT_EQ(line, 10);
  EXPECT_EQ(column, 77);
}

TEST_F(FindTest, AgreesWithALineByLineSearchAfterEdits) {
  // Edits scatter the lines' bytes; hits must still be found line by line.
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "row " + std::to_string(i) + (i % 97 == 0 ? " needle\n" : "\n");
  Load(text);
  test::TestServices s;
  ASSERT_TRUE(doc.DeleteLines(10, 20));
  ASSERT_TRUE(doc.ReplaceColumns("needle", 500, 1, 3, {}));
  LineIndex expect[] = {0, 86, 183, 280};
  LineIndex line = 0;
  for (LineIndex e : expect) {
    auto hit = Find("NEEDLE", line);
    ASSERT_EQ(hit.first, e);
    line = hit.first + 1;
  }
  EXPECT_EQ(Find("needle", 481), std::make_pair(LineIndex{500}, 0));
  std::string big(4094, 'n');
  EXPECT_EQ(Find(big.substr(0, 511).c_str(), 0).second, -1);
}

TEST_F(FindTest, BinaryDocumentFindsAcrossTheSeamOfTwoRecords) {
  std::string bytes(800, '.');
  bytes[0] = '\0';
  bytes.replace(6 * 80 + 75, 10, "SEAMSTRING");
  bytes.replace(7 * 80 + 20, 4, "WHOL");
  Load(bytes);
  ASSERT_FALSE(doc.IsText());
  EXPECT_EQ(Find("seamstring", 0), std::make_pair(LineIndex{6}, 75));
  EXPECT_EQ(Find("whol", 0), std::make_pair(LineIndex{7}, 20));
  EXPECT_EQ(Find("whol", 7), std::make_pair(LineIndex{7}, 20));
  EXPECT_EQ(Find("....", 9).second, -1);  // the last record has no partner
}

// A line longer than a read piece is held as pieces; the file search read
// it whole, so a find reads a piece with the next and a hit across their
// split belongs to the piece it begins in.
TEST_F(FindTest, HitAcrossTheSplitOfALongLineIsFound) {
  const std::string head(4090, 'a');  // the first piece ends after "NEED"
  struct {
    std::string file;
    const char* text;
    bool wholeWord;
    std::pair<LineIndex, int> hit;
  } cases[] = {
      {head + "NEEDLE\nnext\n", "needle", false, {0, 4090}},
      {head + "NEEDLE\nnext\n", "ne[3]le", false, {0, 4090}},
      {head.substr(1) + " NEEDLE x\n", "needle", true, {0, 4090}},
      {head + "NEEDLEx\n", "needle", true, {-1 - 1, -1}},  // no word across the split either
      {head + "NEEDLE\n", "le", false, {1, 0}},            // wholly in the second piece
      {"x\n" + head + "NEEDLE\n", "needle", false, {1, 4090}},
  };
  for (const auto& c : cases) {
    Load(c.file);
    EXPECT_EQ(Find(c.text, 0, false, c.wholeWord), c.hit) << c.text;
  }
  // Pieces amid many lines searched at once: the first find reads 16 lines,
  // so with 15 before it the piece is the last it holds; with 100 before, the
  // pieces of a line that is longer still lie among the lines of one read.
  std::string lines;
  for (int i = 0; i < 15; ++i) lines += "row\n";
  Load(lines + head + "NEEDLE\n");
  EXPECT_EQ(Find("needle", 0), std::make_pair(LineIndex{15}, 4090));
  for (int i = 15; i < 100; ++i) lines += "row\n";
  Load(lines + std::string(2 * 4094 - 3, 'b') + "SEAM\n");
  EXPECT_EQ(Find("seam", 0), std::make_pair(LineIndex{101}, 4091));
  // A line of a whole piece that ends in its line feed is complete.
  Load(std::string(4093, 'c') + "\nd\n", 0);
  EXPECT_EQ(Find("c[2]d", 0).second, -1);
}

// A find through many lines keeps the window going (with Multitask) and moves
// the meter by how far it got; one that hits near its start does neither.
TEST(FindProgressTest, LongFindsYieldAndMoveTheMeter) {
  test::TempDir dir;
  std::string text;
  for (int i = 0; i < 200000; ++i) text += i == 5 ? "near\n" : "filler line\n";
  const std::string path = dir.Write("long", text + "far\n");
  for (bool multitask : {false, true}) {
    test::TestServices services;
    CFileBuf doc(services.Get());
    ASSERT_TRUE(doc.Load(path, 8, multitask));
    services.pump.calls = 0;
    services.meter.values.clear();
    LineIndex line = 0;
    int column = 0;
    ASSERT_TRUE(doc.FindNext({"near", false, false}, &line, &column));
    EXPECT_EQ(services.pump.calls, 0);
    EXPECT_TRUE(services.meter.values.empty());
    ASSERT_TRUE(doc.FindNext({"far", false, false}, &line, &column));
    EXPECT_EQ(line, 200000);
    EXPECT_EQ(services.pump.calls > 0, multitask);
    ASSERT_FALSE(services.meter.values.empty());
    EXPECT_TRUE(std::is_sorted(services.meter.values.begin(), services.meter.values.end()));
    EXPECT_GE(services.meter.values.front(), 1);
    EXPECT_GE(services.meter.values.back(), 90);
  }
}

// A run of finds and replacements, as Replace All makes them, finds every
// line in turn, also where a replacement grew the line and moved its bytes.
TEST(FindProgressTest, FindsAfterEachReplacementResumeBehindIt) {
  test::TempDir dir;
  std::string text;
  for (int i = 0; i < 5000; ++i) text += i % 10 == 3 ? "has old here\n" : "plain\n";
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("r", text), 8, false));
  int replaced = 0;
  LineIndex line = 0;
  int column = 0;
  while (doc.FindNext({"old", false, false}, &line, &column)) {
    ASSERT_EQ(line % 10, 3);
    ASSERT_TRUE(
        doc.ReplaceColumns(replaced % 2 ? "new" : "longer new", line, column + 1, column + 3, {}));
    ++replaced;
    ++line;
  }
  EXPECT_EQ(replaced, 500);
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(4993)), "has new here ");
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(3)), "has longer new here ");
}

}  // namespace
}  // namespace pellora
