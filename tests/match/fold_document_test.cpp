/*
 * Follows Unicode case folding from the single-line match functions up to finding and replacing in
 * a loaded document. Case forms of a letter can differ in byte length, so the expected columns,
 * gaps and lengths are counted in the bytes of the line, not in those of the search text or in
 * characters. The find tests load a temporary file through the fixture, while the replace test
 * fills its document from the clipboard.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/find_replace_state.h"
#include "document/recording_services.h"
#include "match/match.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;
const std::string kKelvin = "\xE2\x84\xAA";  // three bytes that fold to k

class FoldFindTest : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE leaves only Load, so the calling test runs on with whatever doc then
  // holds.
  void Load(const std::string& bytes) { ASSERT_TRUE(doc.Load(dir.Write("f", bytes), 8, false)); }
  std::pair<LineIndex, int> Find(const std::string& text, bool wholeWord = false) {
    LineIndex line = 0;
    int column = -1;
    bool found = doc.FindNext({text, false, wholeWord}, &line, &column);
    return {found ? line : -1, column};
  }

  test::TempDir dir;
  CFileBuf doc;
};

TEST_F(FoldFindTest, TheViewersFindFoldsTheLettersOfAUnicodeText) {
  Load("zero\nStadt M\xC3\xBCnchen\n" + kKelvin + "\xC3\xB6ln am Rhein\nM\xFCnchen\n");
  EXPECT_EQ(Find("M\xC3\x9CNCHEN"), std::make_pair(LineIndex{1}, 6));
  EXPECT_EQ(Find("m\xC3\x9Cnchen", true), std::make_pair(LineIndex{1}, 6));
  EXPECT_EQ(Find("K\xC3\x96LN AM"), std::make_pair(LineIndex{2}, 0));
  EXPECT_EQ(Find("\xC3\xB6ln[4]RHEIN"), std::make_pair(LineIndex{2}, 3));  // the gap counts bytes
  EXPECT_EQ(Find("\xC3\xB6ln[3]RHEIN").first, -1);
  EXPECT_EQ(Find("AM RHEIN \xC3\x9C").first, -1);  // Latin-1 ü in the last line is no letter
}

TEST_F(FoldFindTest, ALetterSplitBetweenThePiecesOfALongLineIsFound) {
  // Pieces hold 4094 bytes: the ü's two bytes fall into two pieces.
  Load("x\n" + std::string(4093, 'x') + "M\xC3\xBCnchen\n");
  // The column runs through the whole line, not through a piece: 4093 bytes stand before the M. In
  // the second text they are blanks, so the whole-word find has its boundary.
  EXPECT_EQ(Find("M\xC3\x9CNCHEN"), std::make_pair(LineIndex{1}, 4093));
  Load(std::string(4093, ' ') + "M\xC3\xBCnchen\n");
  EXPECT_EQ(Find("M\xC3\x9CNCHEN", true), std::make_pair(LineIndex{0}, 4093));
}

TEST(FoldRecordTest, TheColumnTestAndTheWordCountTheLinesBytes) {
  struct Case {
    std::string line;
    const char* text;
    bool wholeWord;
    // Counted from 1, so 5 is byte offset 4, right behind "1234"; 0 accepts the text anywhere in
    // the line.
    int column;
    bool matches;
  } cases[] = {
      {"1234" + kKelvin + "\xC3\xB6ln", "K\xC3\x96LN", false, 5, true},
      {"123" + kKelvin + "\xC3\xB6ln", "K\xC3\x96LN", false, 5, false},
      {"1234K\xC3\xB6ln", kKelvin.c_str(), false, 5, true},
      {"x " + kKelvin + "\xC3\xB6ln y", "k\xC3\xB6ln", true, 0, true},
      {"x " + kKelvin + "\xC3\xB6lner", "k\xC3\xB6ln", true, 0, false},
      {"x " + kKelvin + "\xC3\xB6lner", "k\xC3\xB6ln", false, 0, true},
      {"Stra\xC3\x9F"
       "e",
       "STRA\xE1\xBA\x9E"
       "E",
       false, 1, true},
      {"Strasse",
       "STRA\xC3\x9F"
       "E",
       false, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchAtColumn(c.line, {c.text, false, c.wholeWord}, c.column), c.matches) << c.line;
  // The first word fails because "er" follows. It takes 7 bytes, ö being two, and the blank one
  // more, so the second word starts at 8.
  EXPECT_EQ(WholeWordAt("K\xC3\xB6lner K\xC3\xB6ln", "K\xC3\x96LN", false), 8u);
  EXPECT_EQ(WholeWordAt("K\xC3\xB6lner K\xC3\xB6ln", "K\xC3\x96LN", true), npos);
  // The hit covers 3 + 2 + 1 + 1 = 7 bytes, although the text has only 5.
  EXPECT_EQ(LiteralLengthAt("x" + kKelvin + "\xC3\xB6ln", 1, {"k\xC3\xB6ln"}), 7u);
  EXPECT_EQ(LiteralLengthAt("xk\xC3\xB6ln", 1, {"k\xC3\xB6ln", true}), 5u);
}

TEST(FoldReplaceTest, ReplaceAllTakesTheBytesTheHitCovers) {
  // Declared first so that it is destroyed last, after the document and the state built on it.
  test::TestServices services;
  CFileBuf doc{services.Get()};
  FindReplaceState state{services.Get()};
  doc.SetTabSize(0);
  services.clipboard.SetText(kKelvin + "\xC3\xB6ln und K\xC3\x96LN\r\n" + '\0');
  ASSERT_TRUE(doc.PasteLines(-1));
  // A pass replaces the first hit of a line: the Kelvin sign's three bytes go.
  state.ReplaceAll(doc, {"k\xC3\xB6ln", false, true}, "Bonn", false);
  // The hit is 7 bytes long. Removing only the text's own 5 would leave "Bonnln".
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(0)), "Bonn und K\xC3\x96LN");
}

}  // namespace
}  // namespace pellora
