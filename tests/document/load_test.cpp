/*
 * Checks how CFileBuf::Load turns a file into lines: text is cut at line feeds and at the piece
 * limit with tabs expanded, binary data becomes records of 80 bytes. Expected lines come from
 * literal tables, from a plain reading through TextModeReader, or from a second document loaded
 * from a smaller or unchanging file. Recording services stand in for the meter, the message box
 * and the message pump, so the tests can also see progress, yielding and prompts. The later tests
 * cover refused files, a file that grows during the load, the memory limit and lengths beyond 32
 * bits.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/recording_services.h"
#include "platform/text_mode_reader.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::TempDir;

// Copies each line into a string of its own, so the result does not depend on the document's
// storage. GetNext moves p on, and a null position ends the loop.
std::vector<std::string> LinesOf(CFileBuf& doc) {
  std::vector<std::string> out;
  for (POSITION p = doc.Lines().GetHeadPosition(); p;) out.emplace_back(doc.Lines().GetNext(p));
  return out;
}

// The plain reading the loader must agree with: pieces of 4094 bytes from a
// text-mode stream, tabs expanded, overflow continued on the next line.
std::vector<std::string> ReferenceLines(const std::string& path, int tab) {
  TextModeReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> out;
  std::string piece, expanded;
  while (reader.ReadString(piece, kReadPieceBytes)) {
    std::string_view line = piece;
    // Tab size 0 keeps the bytes as read; from 1 up, ExpandTabs builds the line in a second
    // buffer. The view points into one of the two buffers, which the next round overwrites, so
    // each part is copied out before that.
    if (tab >= 1) {
      CFileBuf::ExpandTabs(piece, expanded, tab);
      line = expanded;
    }
    // The body runs once even for an empty view, so each piece read gives at least one line.
    // Anything over kMaxLineBytes goes on in further lines.
    do {
      out.emplace_back(line.substr(0, kMaxLineBytes));
      line.remove_prefix(out.back().size());
    } while (!line.empty());
  }
  return out;
}

struct LoadCase {
  const char* name;
  std::string bytes;
  int tab;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in LoadCase's namespace.
// Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadCases, LinesAsHeld) {
  TempDir dir;
  const LoadCase& c = GetParam();
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("f", c.bytes), c.tab, false));
  EXPECT_TRUE(doc.IsText());
  EXPECT_EQ(LinesOf(doc), c.lines);
  EXPECT_EQ(doc.GetLineCount(), static_cast<LineIndex>(c.lines.size()));
}

// With a tab size of 1 or more the line feed and the control bytes each become a blank; with 0
// they stay, though CR LF still shrinks to LF. For OnlyControlBytes at tab size 2, 0x1A gives one
// blank, the tab one more to reach column 2, then 0x1C, the lone CR and the CR LF one each: five
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Text, LoadCases,
    ::testing::Values(LoadCase{"OnlyCrLf", "\r\n", 8, {" "}},
                      LoadCase{"TabToNextStop", "a\tb\n\tc\n", 4, {"a   b ", "    c "}},
                      LoadCase{"TabAtColumnFour", "abcd\te\n", 4, {"abcd    e "}},
                      LoadCase{
                          "TabSizeZeroKeepsBytes", "a\tb\r\nc\x1a\n", 0, {"a\tb\n", "c\x1a\n"}},
                      LoadCase{"LoneCrIsAByte", "a\rb\nc", 8, {"a b ", "c"}},
                      LoadCase{"CtrlZAndFsAreOrdinary", "x\x1ay\x1cz\n", 1, {"x y z "}},
                      LoadCase{"NoFinalLineFeed", "one\ntwo", 2, {"one ", "two"}},
                      LoadCase{"HighBytesStay", "\xe9\xff\x80\n", 2, {"\xe9\xff\x80 "}},
                      LoadCase{"OnlyControlBytes", "\x1a\t\x1c\r\r\n", 2, {"     "}}),
    [](const auto& c) { return c.param.name; });

TEST(Load, LongLineIsHeldInPieces) {
  TempDir dir;
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("f", std::string(10000, 'x') + "\n"), 8, false));
  std::vector<std::string> lines = LinesOf(doc);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 4094u);
  EXPECT_EQ(lines[1].size(), 4094u);
  // Two full pieces take 8188 of the 10000 bytes; the third has the other 1812 and the blank that
  // stands for the line feed.
  EXPECT_EQ(lines[2], std::string(1812, 'x') + " ");
}

TEST(Load, HundredMegabyteLineIsHeldInPiecesWithNoByteLost) {
  TempDir dir;
  const std::size_t size = 100u << 20;
  std::string bytes(size, 'h');
  // Tabs spread over the file make sure that expansion is at work too, while tab size 1 keeps the
  // byte count unchanged.
  for (std::size_t i = 0; i < size; i += 7919) bytes[i] = '\t';
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("long", bytes), 1, false));
  // Rounds up: 104,857,600 bytes make 25,612 full pieces and one of 2072 bytes. The file has no
  // line feed, so no blank is added at the end.
  EXPECT_EQ(doc.GetLineCount(),
            static_cast<LineIndex>((size + kReadPieceBytes - 1) / kReadPieceBytes));
  std::size_t total = 0;
  for (POSITION p = doc.Lines().GetHeadPosition(); p;) {
    std::string_view line = doc.Lines().GetNext(p);
    ASSERT_LE(line.size(), kReadPieceBytes);
    total += line.size();
  }
  EXPECT_EQ(total, size);  // with tab size 1 a tab is one blank
}

TEST(Load, PieceBoundariesAroundTheLimit) {
  TempDir dir;
  // The line feed counts towards the piece: 4093 bytes and the feed fill one piece exactly, while
  // 4094 bytes leave the feed alone in a second piece, held as a single blank.
  for (std::size_t n : {4093u, 4094u, 4095u, 4096u}) {
    CFileBuf doc;
    ASSERT_TRUE(doc.Load(dir.Write("f", std::string(n, 'y') + "\n"), 8, false));
    std::vector<std::string> lines = LinesOf(doc);
    std::string all;
    for (const std::string& l : lines) {
      EXPECT_LE(l.size(), kMaxLineBytes);
      all += l;
    }
    EXPECT_EQ(all, std::string(n, 'y') + " ") << n;
    EXPECT_EQ(lines.size(), n < 4094 ? 1u : 2u) << n;
  }
}

TEST(Load, TabExpansionPastTheLineLimitContinuesOnTheNextLine) {
  TempDir dir;
  CFileBuf doc;
  // The 1004 bytes fit in one piece when read and only outgrow a line once expanded to 8004.
  // Joining the lines shows that nothing is lost or doubled where they were split, without fixing
  // the place of the split.
  ASSERT_TRUE(doc.Load(dir.Write("f", std::string(1000, '\t') + "end\n"), 8, false));
  std::vector<std::string> lines = LinesOf(doc);
  std::string all;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), kMaxLineBytes);
    all += l;
  }
  EXPECT_EQ(all, std::string(8000, ' ') + "end ");
}

TEST(Load, AgreesWithPlainTextModeReading) {
  TempDir dir;
  std::mt19937 rng(7);
  const char alphabet[] = "ab \t\t\r\r\n\n\x01\x1a\xe9";
  for (int round = 0; round < 12; ++round) {
    // Some files cross the loader's read blocks, with CR LF pairs split between them.
    std::size_t size = round < 6 ? 3000 + rng() % 20000 : 262144 - 2 + rng() % 5;
    std::string bytes(size, 'z');
    for (char& c : bytes)
      if (rng() % 3) c = alphabet[rng() % (sizeof alphabet - 1)];
    if (round % 3 == 0) bytes.replace(bytes.size() / 2, 9000, std::string(9000, 'q'));
    bytes[0] = 'a';  // keep the file text
    std::string path = dir.Write("r", bytes);
    for (int tab : {0, 1, 2, 8}) {
      CFileBuf doc;
      ASSERT_TRUE(doc.Load(path, tab, false));
      if (!doc.IsText()) continue;
      ASSERT_EQ(LinesOf(doc), ReferenceLines(path, tab)) << "round " << round << " tab " << tab;
    }
  }
}

TEST(Load, LargeFilesLoadInSegmentsWithTheSameLines) {
  // A block that ends with a line feed loads the same wherever it stands, so
  // the big file must read as the block's lines over and over, whatever
  // segments the loader cut it into.
  TempDir dir;
  // One block loads as 403 lines: 400 from the loop, where each multiple of 3 gives "plain" and
  // its number on separate lines, and three pieces of the 9001-byte line at the end. Both kinds of
  // line end are mixed in.
  std::string block;
  for (int i = 0; i < 300; ++i)
    block += (i % 3 ? "\tindented " : "plain\r\n") + std::to_string(i) + (i % 7 ? "\n" : "\r\n");
  block += std::string(9000, 'L') + "\n";
  CFileBuf small;
  ASSERT_TRUE(small.Load(dir.Write("block", block), 2, false));
  std::vector<std::string> expected = LinesOf(small);
  std::string big;
  while (big.size() < (70u << 20)) big += block;
  test::TestServices services;
  CFileBuf doc(services.Get());
  ASSERT_TRUE(doc.Load(dir.Write("big", big), 2, true));
  // The calling thread keeps the meter and the window going meanwhile.
  EXPECT_GT(services.pump.calls, 0);
  // The last value puts the meter back to idle, so the full 100 is looked for one place before it.
  ASSERT_GE(services.meter.values.size(), 3u);
  EXPECT_EQ(services.meter.values.front(), 0);
  EXPECT_EQ(services.meter.values[services.meter.values.size() - 2], 100);
  EXPECT_EQ(services.meter.values.back(), 0);
  std::size_t copies = big.size() / block.size();
  ASSERT_EQ(doc.GetLineCount(), static_cast<LineIndex>(copies * expected.size()));
  LineIndex i = 0;
  for (POSITION p = doc.Lines().GetHeadPosition(); p; ++i)
    ASSERT_EQ(doc.Lines().GetNext(p), expected[i % expected.size()]) << i;
  // The walk above goes from node to node; these look lines up by index, at the start, in the
  // middle and at the very end.
  for (LineIndex at : {LineIndex{0}, doc.GetLineCount() / 3, doc.GetLineCount() - 1})
    EXPECT_EQ(doc.GetLine(doc.GetLinePosition(at)), expected[at % expected.size()]);
}

TEST(Load, SourceLikeLinesAgreeWithPlainTextModeReading) {
  // Short lines indented by tabs take the loader's quickest path.
  TempDir dir;
  std::mt19937 rng(11);
  // The hex escape in "\x01ctl" takes in the c as well, so that body is the byte 0x1C followed by
  // "tl". Text detection accepts this byte, and expansion turns it into a blank.
  const std::string bodies[] = {"x = y;",  "",        "if (a)\t{", "// note",
                                "\x01ctl", "trail\t", "a\rb",      std::string(70, 'w')};
  std::string bytes = "start\n";
  while (bytes.size() < 400000) {
    bytes.append(rng() % 4, '\t');
    bytes += bodies[rng() % 8];
    // About one line in fifty gets a run of 100 to 5099 bytes, so some lines pass the piece limit
    // among the short ones.
    if (rng() % 50 == 0) bytes += std::string(100 + rng() % 5000, 'L');
    bytes += rng() % 5 ? "\n" : "\r\n";
  }
  std::string path = dir.Write("src", bytes);
  // 3 is the one size here that is no power of two, so a loader that finds the next tab stop by
  // masking bits would fail on it.
  for (int tab : {1, 2, 3, 4, 8, 16, 32}) {
    CFileBuf doc;
    ASSERT_TRUE(doc.Load(path, tab, false));
    ASSERT_EQ(LinesOf(doc), ReferenceLines(path, tab)) << "tab " << tab;
  }
}

TEST(Load, BinaryFilesBecomeEightyByteRecords) {
  TempDir dir;
  std::string bytes(200, 'b');
  bytes[5] = '\x01';
  // In a binary file a line feed ends nothing. Byte 100 is the 21st of the second record and is
  // shown there as a blank, as is the control byte at 5.
  bytes[100] = '\n';
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("bin", bytes), 8, false));
  EXPECT_FALSE(doc.IsText());
  std::vector<std::string> lines = LinesOf(doc);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "bbbbb " + std::string(74, 'b'));
  EXPECT_EQ(lines[1], std::string(20, 'b') + " " + std::string(59, 'b'));
  EXPECT_EQ(lines[2], std::string(40, 'b'));
}

// The first two cases differ by one byte: after 998 letters the control byte is number 999 and
// makes the file binary, after 999 letters it is number 1000 and goes unnoticed. Tab, CR, LF,
// 0x1A, 0x1C and bytes from 0x80 up count as text.
TEST(Load, TextDetectionLooksAtTheFirst999Bytes) {
  TempDir dir;
  struct {
    std::string bytes;
    bool text;
  } cases[] = {
      {std::string(998, 'a') + "\x01", false},
      {std::string(999, 'a') + "\x01", true},
      {std::string(10, '\0'), false},
      {"\t\r\n\x1a\x1c plain", true},
      {"\x80\xff\xfe", true},
  };
  for (const auto& c : cases) {
    CFileBuf doc;
    ASSERT_TRUE(doc.Load(dir.Write("d", c.bytes), 8, false));
    EXPECT_EQ(doc.IsText(), c.text) << c.bytes.size();
  }
}

TEST(Load, RefusesWhatIsNoReadableFile) {
  TempDir dir;
  test::TestServices services;
  ::mkfifo(dir.File("fifo").c_str(), 0600);
  std::string unreadable = dir.Write("secret", "x\n");
  ::chmod(unreadable.c_str(), 0);
  // Nothing ever opens the FIFO for writing, so a plain blocking open for reading would hang the
  // test instead of failing it. An empty file is refused just like a missing one or a directory.
  std::vector<std::string> paths = {dir.Write("empty", ""), dir.File("missing"), dir.Path(),
                                    dir.File("fifo")};
  if (::geteuid() != 0) paths.push_back(unreadable);  // root reads it anyway
  for (const std::string& path : paths) {
    CFileBuf doc(services.Get());
    EXPECT_FALSE(doc.Load(path, 8, false)) << path;
    EXPECT_EQ(doc.GetLineCount(), 0);
    EXPECT_TRUE(doc.GetFileName().empty());
  }
  EXPECT_TRUE(services.messages.asked.empty());  // the caller beeps; memory is not at fault
}

TEST(Load, MeterRisesByTensAndYieldsOnlyWithMultitask) {
  TempDir dir;
  std::string path = dir.Write("f", std::string(3 << 20, 'm') + "\n");
  test::TestServices quiet, busy;
  CFileBuf a(quiet.Get()), b(busy.Get());
  ASSERT_TRUE(a.Load(path, 8, false));
  ASSERT_TRUE(b.Load(path, 8, true));
  EXPECT_EQ(quiet.pump.calls, 0);
  EXPECT_GT(busy.pump.calls, 0);
  const std::vector<int>& v = quiet.meter.values;
  ASSERT_GE(v.size(), 4u);
  EXPECT_EQ(v.front(), 0);
  EXPECT_EQ(v[1], 5);
  EXPECT_EQ(v[v.size() - 2], 100);
  EXPECT_EQ(v.back(), 0);
  // The expected run is 0, 5, 15, 25 and so on, then 100 and 0. The loop stops short of the 100,
  // since the step up to it need not be ten.
  for (std::size_t i = 2; i + 2 < v.size(); ++i) EXPECT_EQ(v[i], v[i - 1] + 10);
}

TEST(Load, RemembersNameLengthAndLineEnds) {
  TempDir dir;
  std::string path = dir.Write("crlf", "a\r\nb\n");
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(path, 8, false));
  EXPECT_EQ(doc.GetFileName(), path);
  // The length is that of the file on disk, CR included, and not of the four characters held as "a
  // " and "b ".
  EXPECT_EQ(doc.GetFileLength(), 5);
  // Both files mix the two line ends; the answer follows the first one, CR LF here and a bare LF
  // in the next document.
  EXPECT_TRUE(doc.GetCrLf());
  CFileBuf lf;
  ASSERT_TRUE(lf.Load(dir.Write("lf", "a\nb\r\n"), 8, false));
  EXPECT_FALSE(lf.GetCrLf());
}

// Appends to a file from another thread while it loads, as a program feeding
// it from /dev/zero would. Between two blocks of the load (the pump runs
// there) at least one append lands, so a loader that reads to the end of
// the file always meets bytes that came after the open.
class GrowingFile final : public IYieldPump {
 public:
  GrowingFile(std::string path, std::string chunk)
      : m_path(std::move(path)), m_chunk(std::move(chunk)) {}
  // The flag goes up first so that the writer leaves its loop early. The join is needed because
  // destroying a std::thread that is still joinable ends the program; if the pump never ran there
  // is no thread to join.
  ~GrowingFile() override {
    m_stop = true;
    if (m_writer.joinable()) m_writer.join();
  }

  void PumpMessages() override {
    // The writer starts at the first pump call, which comes from inside Load, so no append can
    // land before the load has begun.
    if (!m_writer.joinable()) m_writer = std::thread([this] { Append(); });
    // Waits until the count moves on from what it was on entry. The check of m_done keeps this
    // from spinning forever once the writer has made its last append.
    for (int seen = m_appends; m_appends == seen && !m_done;) std::this_thread::yield();
  }
  int Appends() const { return m_appends; }

 private:
  void Append() {
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    // A cap, so that a loader that follows the growth still ends.
    for (int k = 0; k < 48 && !m_stop; ++k) {
      out.write(m_chunk.data(), static_cast<std::streamsize>(m_chunk.size()));
      // The flush comes before the count goes up, so an append that PumpMessages has seen is
      // already in the file.
      out.flush();
      ++m_appends;
    }
    m_done = true;
  }

  std::string m_path, m_chunk;
  std::atomic<int> m_appends{0};
  std::atomic<bool> m_done{false}, m_stop{false};
  std::thread m_writer;
};

TEST(Load, FileGrowingWhileItLoadsIsReadOnlyToItsLengthAtOpen) {
  std::string lines;
  while (lines.size() < (1u << 20)) lines += "\tline " + std::to_string(lines.size()) + "\n";
  std::string text = lines, records(2u << 20, '\0');
  while (text.size() < (24u << 20)) text += lines;  // big enough to load in segments
  struct {
    const char* name;
    std::string first, appended;
  } cases[] = {
      {"binary", records, std::string(1u << 20, '\0')},
      {"text", lines, lines},
      {"text in segments", text, lines},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // This document reads a copy that nobody appends to, which gives the lines the growing file
    // must match.
    CFileBuf alone;
    ASSERT_TRUE(alone.Load(dir.Write("copy", c.first), 8, false));
    std::string path = dir.Write("grows", c.first);
    GrowingFile growing(path, c.appended);
    test::TestServices services;
    Services fed = services.Get();
    // Only the pump is swapped; the other services stay the recording ones. Load has to be called
    // with multitask on, or the pump would not run and nothing would be appended.
    fed.pump = &growing;
    CFileBuf doc(fed);
    ASSERT_TRUE(doc.Load(path, 8, true)) << c.name;
    // Without an append during the load the comparisons below would prove nothing.
    ASSERT_GT(growing.Appends(), 0) << c.name;
    EXPECT_EQ(doc.GetFileLength(), static_cast<std::int64_t>(c.first.size())) << c.name;
    EXPECT_EQ(doc.IsText(), alone.IsText()) << c.name;
    EXPECT_EQ(doc.GetLineCount(), alone.GetLineCount()) << c.name;
    // Comparing inside EXPECT_TRUE keeps GoogleTest from printing the two long lists when they
    // differ.
    EXPECT_TRUE(LinesOf(doc) == LinesOf(alone)) << c.name;
  }
}

TEST(Load, LinesOverTheMemoryBudgetFailCleanlyWithTheMessage) {
  // A line feed alone is a line of one blank and a 16-byte node: 17 times
  // its file in memory. Every limit here is more than its file's size.
  struct {
    const char* name;
    std::string bytes;
    // At 17 bytes a line feed, 4 MiB of them need 68 MiB and 20 MiB need 340, both over their
    // limits, while 1 MiB needs 17 and fits in 64. The 4 MiB of x make only 1025 pieces, so their
    // nodes add little. In the last case the limit is a single byte above the data itself, which
    // leaves no room for anything besides it.
    std::size_t limit;
    bool loads;
  } cases[] = {
      {"line feeds", std::string(4u << 20, '\n'), 32u << 20, false},
      {"line feeds in segments", std::string(20u << 20, '\n'), 64u << 20, false},
      {"few line feeds", std::string(1u << 20, '\n'), 64u << 20, true},
      {"long lines", std::string(4u << 20, 'x'), 32u << 20, true},
      {"records", std::string(4u << 20, '\0'), 16u << 20, true},
      {"records refused at once", std::string(4u << 20, '\0'), (4u << 20) + 1, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    test::TestServices services;
    CFileBuf doc(services.Get());
    // The limit has to be set before Load, which is where it takes effect.
    doc.SetMemoryLimit(c.limit);
    EXPECT_EQ(doc.Load(dir.Write("f", c.bytes), 8, false), c.loads) << c.name;
    if (c.loads) {
      EXPECT_GT(doc.GetLineCount(), 0) << c.name;
      EXPECT_TRUE(services.messages.asked.empty()) << c.name;
      continue;
    }
    // A load that fails part way must look as if it had not been tried: no lines, no head position
    // and no name. The user is told once, also when the file was loading in segments.
    EXPECT_EQ(doc.GetLineCount(), 0) << c.name;
    EXPECT_FALSE(doc.Lines().GetHeadPosition()) << c.name;
    EXPECT_TRUE(doc.GetFileName().empty()) << c.name;
    EXPECT_EQ(services.messages.Texts(), std::vector<std::string>{std::string(kNoMemoryMessage)})
        << c.name;
    ASSERT_FALSE(services.meter.values.empty());
    EXPECT_EQ(services.meter.values.back(), 0) << c.name;  // the meter idle again
  }
}

TEST(Load, FileOverFourGibibytesKeepsSixtyFourBitLengths) {
  TempDir dir;
  // Cut to 32 bits this length would be 100, so a narrowed length or offset shows up plainly in
  // the checks below.
  const std::int64_t size = (std::int64_t{1} << 32) + 100;
  // Mostly a hole of NUL bytes, so it loads as binary records.
  std::string path = dir.Write("big", std::string("\0head", 5));
  // Extending the file this way leaves a hole that reads as NUL bytes and takes hardly any disk
  // space where the file system supports it. It stops 5 bytes short so that "tail\n" brings the
  // file to the exact size.
  ASSERT_EQ(::truncate(path.c_str(), size - 5), 0);
  {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_TRUE(f);
    std::fseek(f, 0, SEEK_END);
    std::fputs("tail\n", f);
    std::fclose(f);
  }
  test::TestServices services;
  CFileBuf doc(services.Get());
  if (!doc.Load(path, 8, false)) {
    // Refused for want of memory, and for nothing else: it must then be empty and clean.
    EXPECT_EQ(doc.GetLineCount(), 0);
    ASSERT_EQ(services.messages.Texts(), std::vector<std::string>{std::string(kNoMemoryMessage)});
    GTEST_SKIP() << "too little memory to hold a file of over 4 GiB";
  }
  EXPECT_EQ(doc.GetFileLength(), size);
  POSITION last = doc.GetLinePosition(doc.GetLineCount() - 1);
  EXPECT_FALSE(doc.IsText());
  // 4,294,967,396 bytes make 53,687,092 full records and a last one of 36 bytes, which the count
  // rounds up to include.
  EXPECT_EQ(doc.GetLineCount(), (size + 79) / 80);
  std::string_view tail = doc.GetLine(last);
  EXPECT_EQ(tail.size(), static_cast<std::size_t>(size % 80));
  EXPECT_EQ(tail.substr(tail.size() - 5), "tail ");
  // The NUL before "head" and the first one of the hole behind it both read as blanks.
  EXPECT_EQ(doc.GetLine(doc.GetLinePosition(0)).substr(0, 6), " head ");
}

}  // namespace
}  // namespace pellora
