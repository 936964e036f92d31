/*
 * Checks the edits of a line document: deleting, copying, pasting and replacing, what each
 * refuses, and which of them mark it modified. In the fixture, text enters through the test
 * clipboard: Fill and Paste set it and call PasteLines, the edit under test follows, and Lines
 * reads the whole document back for comparison. A fault in pasting therefore shows up in nearly
 * every test. The document is built on the test services, which let a test supply the clipboard
 * and watch the pump and the meter. The modified flag is tested on loaded files, since pasting
 * sets it.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/recording_services.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

// A document filled by pasting, as the viewer does for a new document.
class EditTest : public ::testing::Test {
 protected:
  EditTest() : doc(services.Get()) { doc.SetTabSize(0); }

  // Ends each line with CR LF and the block with a NUL, the form CopyLines produces. Inserting
  // after line -1 puts the block at the front.
  void Fill(const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& l : lines) block += l + "\r\n";
    Paste(block + '\0', -1);
  }
  bool Paste(const std::string& block, LineIndex after) {
    services.clipboard.SetText(block);
    return doc.PasteLines(after);
  }
  // Walks the list from its head and also checks that the stored line count agrees with it, so
  // each comparison tests both.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (POSITION p = doc.Lines().GetHeadPosition(); p;) out.emplace_back(doc.Lines().GetNext(p));
    EXPECT_EQ(doc.GetLineCount(), static_cast<LineIndex>(out.size()));
    return out;
  }

  // Must stay ahead of doc, whose constructor takes these services.
  test::TestServices services;
  CFileBuf doc;
};

TEST_F(EditTest, DeleteLinesRemovesTheRangeAndResetsTheCursor) {
  Fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  // Looks up a line behind the range first. A position remembered from here would make the lookup
  // after the delete return the wrong line.
  doc.GetLinePosition(8);
  EXPECT_TRUE(doc.DeleteLines(2, 4));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0", "1", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(2)), "5");
  // The end may equal the line count, here 7, one past the last index, and the delete then runs to
  // the last line. With five lines left, an end of 6 is refused below.
  EXPECT_TRUE(doc.DeleteLines(5, doc.GetLineCount()));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0", "1", "5", "6", "7"}));
  EXPECT_FALSE(doc.DeleteLines(-1, 2));
  EXPECT_FALSE(doc.DeleteLines(0, 6));
}

TEST_F(EditTest, CopyLinesMakesTheClipboardBlock) {
  Fill({"abc", "de"});
  // The length is given because the block contains its closing NUL: three letters, CR, LF and NUL
  // make 6.
  EXPECT_EQ(doc.CopyLines(0, 0), std::string("abc\r\n\0", 6));
  EXPECT_EQ(doc.CopyLines(0, 1), std::string("abc\r\nde\r\n\0", 10));
  EXPECT_EQ(doc.CopyLines(1, 0), std::nullopt);
  EXPECT_EQ(doc.CopyLines(-1, 0), std::nullopt);
  EXPECT_EQ(doc.CopyLines(1, 2), std::nullopt);  // runs past the last line
}

// An empty line holds no bytes to copy from: UBSan halts on a null source.
TEST_F(EditTest, CopyLinesOfEmptyLinesGivesTheirLineEnds) {
  Fill({"", "a", ""});
  EXPECT_EQ(doc.CopyLines(0, 2), std::string("\r\na\r\n\r\n\0", 8));
}

TEST_F(EditTest, PasteInsertsCompleteLinesAfterTheGivenOne) {
  Fill({"a", "b", "c"});
  EXPECT_TRUE(Paste(std::string("one\r\ntwo\r\n\0", 11), 0));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "one", "two", "b", "c"}));
  // Index 4 is the last of five lines, so x is appended.
  EXPECT_TRUE(Paste(std::string("x\r\ny", 4), 4));  // text behind the last CR stays out
  EXPECT_EQ(Lines().back(), "x");
  EXPECT_TRUE(
      Paste(std::string("lf\nonly\n\0", 9), 0));  // lines ending in LF alone are never inserted
  EXPECT_EQ(doc.GetLineCount(), 6);
  EXPECT_TRUE(Paste(std::string("end\r\n\0", 6), 99));  // past the end appends
  EXPECT_EQ(Lines().back(), "end");
}

TEST_F(EditTest, PasteExpandsTabsWithTheDocumentsTabSize) {
  doc.SetTabSize(4);
  // A CR alone ends a line too. The tab after one character fills up to column 4, which gives
  // three blanks.
  EXPECT_TRUE(Paste(std::string("a\tb\r\0", 5), -1));
  doc.SetTabSize(0);
  EXPECT_TRUE(Paste(std::string("a\tb\r\0", 5), 0));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a   b", "a\tb"}));
}

TEST_F(EditTest, PasteWithoutTextChangesNothing) {
  Fill({"keep"});
  services.clipboard.Clear();
  EXPECT_FALSE(doc.PasteLines(0));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"keep"}));
}

TEST_F(EditTest, PastedLineLongerThanALineContinuesOnTheNext) {
  EXPECT_TRUE(Paste(std::string(5000, 'p') + "\r\n", -1));
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // 4095 bytes stay in the first line and the other 905 go to the second, with nothing lost
  // between them.
  EXPECT_EQ(lines[0].size(), kMaxLineBytes);
  EXPECT_EQ(lines[0] + lines[1], std::string(5000, 'p'));
}

// Columns count from 1 and end is inclusive. The result is what stands before start, the new text,
// then what stands after end. So 3 to 2 inserts before column 3, and 6 to 3 keeps "abcde" and goes
// on with "defgh", repeating "de". An end past the line is refused.
TEST_F(EditTest, ReplaceColumns) {
  struct {
    const char* line;
    int start, end;
    const char* with;
    bool ok;
    const char* result;
  } cases[] = {
      {"abcdefgh", 3, 5, "XY", true, "abXYfgh"},
      {"abcdefgh", 3, 2, "XY", true, "abXYcdefgh"},
      {"abcdefgh", 6, 3, "X", true, "abcdeXdefgh"},
      {"abcd", 3, 5, "XY", false, "abcd"},
      {"abcd", 1, 4, "", true, ""},
  };
  for (const auto& c : cases) {
    CFileBuf one(services.Get());
    one.SetTabSize(0);
    services.clipboard.SetText(std::string(c.line) + "\r\n");
    ASSERT_TRUE(one.PasteLines(-1));
    EXPECT_EQ(one.ReplaceColumns(c.with, 0, c.start, c.end, {}), c.ok) << c.line;
    EXPECT_EQ(one.GetLine(one.GetLinePosition(0)), c.result);
  }
}

TEST_F(EditTest, ReplaceThatWouldOutgrowALineIsRefused) {
  Fill({std::string(4000, 'r')});
  // One column out and 200 in would make 4199 bytes, more than the 4095 a line holds.
  EXPECT_FALSE(doc.ReplaceColumns(std::string(200, 'w'), 0, 1, 1, {}));
  EXPECT_EQ(Lines()[0], std::string(4000, 'r'));
}

// A hit is replaced where the find put it, also when it runs on from a
// piece of a long line into the next line.
TEST_F(EditTest, ReplaceHitTakesTheRestOfAHitFromTheNextPiece) {
  const std::string head(4091, 'a');  // a pasted line goes on after 4095 bytes
  Fill({head + "NEEDLE tail"});
  ASSERT_TRUE(Lines() == (std::vector<std::string>{head + "NEED", "LE tail"}));
  // The offset counts from 0, unlike the columns above. 4091 bytes and 6 new ones make 4097, over
  // the limit, so neither line may change.
  EXPECT_EQ(doc.ReplaceHit(0, 4091, 6, std::string(6, 'w')), ReplaceOutcome::kTooLong);
  EXPECT_TRUE(Lines() == (std::vector<std::string>{head + "NEED", "LE tail"}));
  // The first line gives up "NEED" and the next one "LE", and the new text goes where the hit
  // began.
  EXPECT_EQ(doc.ReplaceHit(0, 4091, 6, "X"), ReplaceOutcome::kReplaced);
  EXPECT_TRUE(Lines() == (std::vector<std::string>{head + "X", " tail"}));
  EXPECT_EQ(doc.ReplaceHit(1, 1, 4, "T"), ReplaceOutcome::kReplaced);
  EXPECT_EQ(Lines()[1], " T");
  EXPECT_EQ(doc.ReplaceHit(1, 1, 9, "T"), ReplaceOutcome::kFailed);  // no line goes on
  EXPECT_EQ(doc.ReplaceHit(2, 0, 1, "T"), ReplaceOutcome::kFailed);
}

TEST_F(EditTest, PasteThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
  Fill({"a", "b"});
  std::string block;
  for (int i = 0; i < 40000; ++i) block += "pasted line " + std::to_string(i) + "\r\n";
  // The pasted text alone comes to over 520000 bytes, so the limit is hit partway and the lines
  // already inserted have to be taken out again.
  doc.SetMemoryLimit(256 * 1024);
  EXPECT_FALSE(Paste(block + '\0', 0));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(1)), "b");
  doc.SetMemoryLimit(0);
  // The same block fits once the limit is lifted with 0, so it was memory that failed it, and the
  // document is still usable.
  EXPECT_TRUE(Paste(block + '\0', 0));
  EXPECT_EQ(doc.GetLineCount(), 40002);
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(40001)), "b");
}

TEST_F(EditTest, LongPasteYieldsOnlyWithMultitaskAndMovesTheMeter) {
  std::string block;
  for (int i = 0; i < 20000; ++i) block += "x\r\n";
  for (bool multitask : {false, true}) {
    services.pump.calls = 0;
    services.meter.values.clear();
    doc.SetMultitask(multitask);
    ASSERT_TRUE(Paste(block, -1));
    EXPECT_EQ(services.pump.calls > 0, multitask);
    // An assertion that stops the test, because end() - 1 and back() below need at least one
    // value.
    ASSERT_FALSE(services.meter.values.empty());
    // The last value is left out: the meter climbs during the paste and then drops back to 0.
    EXPECT_TRUE(std::is_sorted(services.meter.values.begin(), services.meter.values.end() - 1));
    EXPECT_EQ(services.meter.values.back(), 0);
  }
}

// Every edit that changes a line marks the document; a load, and an edit
// that changes nothing, do not.
TEST(EditModifiedTest, EditsMarkTheDocumentAndALoadDoesNot) {
  // Each row runs on a freshly loaded document, and the result of the edit is ignored; only the
  // flag counts.
  struct {
    const char* name;
    std::function<void(CFileBuf&)> edit;
    bool modified;
  } cases[] = {
      {"load only", [](CFileBuf&) {}, false},
      {"DeleteLines", [](CFileBuf& d) { d.DeleteLines(1, 1); }, true},
      {"DeleteLines refused", [](CFileBuf& d) { d.DeleteLines(-1, 1); }, false},
      {"PasteLines", [](CFileBuf& d) { d.PasteLines(0); }, true},
      {"ReplaceColumns", [](CFileBuf& d) { d.ReplaceColumns("X", 0, 1, 1, {}); }, true},
      {"ReplaceColumns refused", [](CFileBuf& d) { d.ReplaceColumns("X", 0, 1, 99, {}); }, false},
      {"SetRecordLength", [](CFileBuf& d) { d.SetRecordLength(2); }, true},
      {"DeleteRecords",
       [](CFileBuf& d) {
         d.DeleteRecords({{"two", false, false}, 0, true});
       },
       true},
      {"DeleteRecords of none",
       [](CFileBuf& d) {
         // No line contains "zz", so nothing is deleted and the flag must stay clear.
         d.DeleteRecords({{"zz", false, false}, 0, true});
       },
       false},
      {"ReplaceInRecords",
       [](CFileBuf& d) {
         d.ReplaceInRecords({1, 3, {"one", false, false}, "ONE", 0});
       },
       true},
      {"CopyLines", [](CFileBuf& d) { d.CopyLines(0, 2); }, false},
  };
  test::TempDir dir;
  const std::string path = dir.Write("three", "one\ntwo\nthree\n");
  for (const auto& c : cases) {
    test::TestServices services;
    // Only the PasteLines row uses this, but it is set for each one to keep the loop uniform.
    services.clipboard.SetText(std::string("new\r\n\0", 6));
    CFileBuf doc(services.Get());
    ASSERT_TRUE(doc.Load(path, 8, false));
    c.edit(doc);
    EXPECT_EQ(doc.IsModified(), c.modified) << c.name;
  }
}

}  // namespace
}  // namespace pellora
