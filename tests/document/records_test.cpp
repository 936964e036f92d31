#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/recording_services.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

class RecordsTest : public ::testing::Test {
 protected:
  // Loads lines with tab size 0, so each keeps its line feed as a byte.
  void Load(const std::vector<std::string>& lines, int tab = 0) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\n";
    ASSERT_TRUE(doc.Load(dir.Write("rec", bytes), tab, false));
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (POSITION p = doc.Lines().GetHeadPosition(); p;) {
      std::string_view s = doc.Lines().GetNext(p);
      if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
      out.emplace_back(s);
    }
    EXPECT_EQ(doc.GetLineCount(), static_cast<LineIndex>(out.size()));
    return out;
  }

  test::TempDir dir;
  CFileBuf doc;
};

TEST_F(RecordsTest, SetRecordLengthPadsAndTruncates) {
  Load({"abcdefgh", "ab"}, 8);
  EXPECT_TRUE(doc.SetRecordLength(5));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcde", "ab   "}));
  EXPECT_TRUE(doc.SetRecordLength(4096));  // one more than a line holds: the longest line
  EXPECT_EQ(Lines()[0].size(), kMaxLineBytes);
}

TEST_F(RecordsTest, SetRecordLengthRefusesBinaryAndEmptyDocuments) {
  ASSERT_TRUE(doc.Load(dir.Write("bin", std::string("\0\0binary", 8)), 8, false));
  EXPECT_FALSE(doc.SetRecordLength(3));
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(0)), "  binary");
  CFileBuf empty;
  EXPECT_FALSE(empty.SetRecordLength(3));
}

// Lengthening takes new bytes for every line: more than the memory allows is
// refused and told before a line changes.
TEST_F(RecordsTest, SetRecordLengthBeyondTheMemoryChangesNothing) {
  test::TestServices services;
  CFileBuf big(services.Get());
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += "rec " + std::to_string(i) + "\n";
  ASSERT_TRUE(big.Load(dir.Write("big", bytes), 8, false));
  big.SetMemoryLimit(1 << 20);
  EXPECT_FALSE(big.SetRecordLength(4000));
  EXPECT_EQ(services.messages.Texts(),
            std::vector<std::string>{"Insufficient Global Memory Available"});
  EXPECT_EQ(big.GetLine(big.GetLinePosition(1999)), "rec 1999 ");
  EXPECT_FALSE(big.IsModified());
  EXPECT_TRUE(big.SetRecordLength(400));  // 800 KB fits
  EXPECT_EQ(big.GetLine(big.GetLinePosition(1999)).size(), 400u);
  EXPECT_EQ(services.messages.Texts().size(), 1u);
}

TEST_F(RecordsTest, DeleteRecordsByColumn) {
  struct {
    const char* text;
    bool matchCase;
    int column;
    bool deleteMatches;
    std::vector<std::string> left;
  } cases[] = {
      {"X", true, 3, true, {"aXbd", "ab"}},
      {"X", true, 3, false, {"abXd"}},
      {"X", true, 0, true, {"ab"}},
      {"x", false, 3, true, {"aXbd", "ab"}},
      {"x", true, 3, true, {"abXd", "aXbd", "ab"}},
      {"", true, 0, true, {}},
      {"", true, 0, false, {"abXd", "aXbd", "ab"}},
      {"Xdzz", true, 3, true, {"abXd", "aXbd", "ab"}},
  };
  for (const auto& c : cases) {
    Load({"abXd", "aXbd", "ab"});
    EXPECT_TRUE(doc.DeleteRecords({{c.text, c.matchCase, false}, c.column, c.deleteMatches}));
    EXPECT_EQ(Lines(), c.left) << c.text << " col " << c.column;
  }
}

TEST_F(RecordsTest, ReplaceInRecords) {
  Load({"abcdef", "a", "xbcdef"});  // "a" and its line feed: too short to reach column 3
  LineIndex changed = -1;
  EXPECT_TRUE(doc.ReplaceInRecords({2, 3, {"", true, false}, "ZZZ", 0}, &changed));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aZZZdef", "a", "xZZZdef"}));
  EXPECT_EQ(changed, 2);  // the records changed, not those tried
  EXPECT_TRUE(doc.ReplaceInRecords({1, 1, {"x", true, false}, "Q", 1}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aZZZdef", "a", "QZZZdef"}));
  EXPECT_FALSE(doc.ReplaceInRecords({0, 1, {"", true, false}, "Q", 0}));
}

TEST_F(RecordsTest, FindRecordLeavesThePositionBehindTheLineFound) {
  Load({"one", "two", "three"});
  POSITION pos = doc.Lines().GetHeadPosition();
  POSITION r = doc.FindRecord({"t", true, false}, &pos, 1, true);
  EXPECT_EQ(doc.GetLine(r), "two\n");
  EXPECT_EQ(doc.GetLine(pos), "three\n");
  r = doc.FindRecord({"zzz", true, false}, &pos, 0, true);
  EXPECT_FALSE(r);
  EXPECT_FALSE(pos);
}

// A window that paints while the work yields: it reads lines of the document
// a few apart, which walks the document's cursor, and counts the lines it was
// given that are not the lines at those indexes.
class PaintingPump final : public IYieldPump {
 public:
  void PumpMessages() override {
    LineIndex count = doc->GetLineCount();
    if (count == 0) return;
    ++calls;
    LineIndex index = (count / 2 + calls) % count;  // ahead of the work at first
    if (doc->GetLinePosition(index) != doc->Lines().FindIndex(index)) ++wrong;
  }
  CFileBuf* doc = nullptr;
  int calls = 0;
  int wrong = 0;
};

TEST(RecordsYieldTest, LongRecordWorkYieldsOnlyWithMultitaskAndSurvivesPaints) {
  test::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += i % 2 ? "aXc\n" : "abc\n";
  std::string path = dir.Write("rec", bytes);
  using Op = std::function<bool(CFileBuf&)>;
  const Op ops[] = {
      [](CFileBuf& d) {
        return d.DeleteRecords({{"X", true, false}, 2, true});
      },
      [](CFileBuf& d) {
        return d.ReplaceInRecords({1, 1, {"X", true, false}, "Y", 2});
      },
      [](CFileBuf& d) {
        return d.ReplaceInRecords({1, 1, {"", true, false}, "Y", 0});
      },
      [](CFileBuf& d) { return d.SetRecordLength(2); },
  };
  for (bool multitask : {false, true}) {
    for (const Op& op : ops) {
      test::TestServices services;
      PaintingPump pump;
      Services s = services.Get();
      s.pump = &pump;
      CFileBuf doc(s);
      pump.doc = &doc;
      ASSERT_TRUE(doc.Load(path, 8, multitask));
      pump.calls = 0;
      EXPECT_TRUE(op(doc));
      EXPECT_EQ(pump.calls > 0, multitask);
      // The cursor a paint left behind never outlives the lines it pointed at.
      EXPECT_EQ(pump.wrong, 0);
    }
  }
}

}  // namespace
}  // namespace pellora
