/*
 * Checks FileScanner against a plain reference: WholeTextRule blanks, folds and tests the whole
 * content in memory, and scans of the same bytes from disk must give that answer whatever the
 * chunk size. The earlier tests write chosen and random contents into the fixture's temporary
 * directory and move the chunk seams across them. Later ones supply a file type or a reader that
 * misbehaves: directories, pipes, short reads, endless input. The last two cover the message
 * pumping of CFileBuf and a matcher handed in ready made, which must serve FileScanner and
 * HitLineReader alike.
 */
#include "document/scanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "document/file_buf.h"
#include "document/hit_lines.h"
#include "match/match.h"
#include "match/matcher_doubles.h"
#include "platform/file_io.h"
#include "support/random_text.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// The answer for the whole content at once: controls blanked, folded unless
// case matters.
bool WholeTextRule(std::string content, std::string_view text, bool matchCase, bool wholeWord) {
  ByteMap map = ByteMap::Make(true, !matchCase);
  for (char& c : content) c = map(c);
  // The pattern is prepared under the same matchCase as the content's map; if only one side were
  // folded, "FOO" could not meet "foo".
  return HitTest(content, PreparePattern(text, matchCase), wholeWord) != std::string_view::npos;
}

class FileScannerTest : public ::testing::Test {
 protected:
  // Scans with every tiny chunk size, so a seam falls at every position, and
  // with the default; each must agree with the whole-text rule.
  bool ScanEverySeam(std::string_view content, std::string_view text, bool matchCase,
                     bool wholeWord) {
    // Each call overwrites the same file "f", so a path kept from an earlier call would show the
    // newer content.
    std::string path = m_dir.Write("f", content);
    bool want = WholeTextRule(std::string(content), text, matchCase, wholeWord);
    EXPECT_EQ(FileScanner(text, matchCase).ScanFile(path, wholeWord), want);
    for (std::size_t chunk = 1; chunk <= 64; ++chunk)
      EXPECT_EQ(FileScanner(text, matchCase, chunk).ScanFile(path, wholeWord), want)
          << "chunk " << chunk;
    // Returns the reference's answer, not the scanner's, so a caller that knows the right answer
    // can check the reference too.
    return want;
  }

  test::TempDir m_dir;
};

TEST_F(FileScannerTest, SeamsNeverChangeTheAnswer) {
  // 200 bytes, more than any of the tiny chunks, so a match has to be carried across several
  // seams. Steps of 7 modulo 26 run through all the letters before repeating: a, h, o, v, c.
  const std::string longText = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s.push_back(static_cast<char>('a' + i * 7 % 26));
    return s;
  }();
  std::string text511(511, '\0');
  // The product is taken modulo 90 first, so the bytes stay within 33 to 122: no control or blank
  // that the byte map would change.
  for (std::size_t i = 0; i < text511.size(); ++i) text511[i] = static_cast<char>(33 + i * 13 % 90);
  std::string near511 = text511;
  // 0x7f lies outside 33 to 122, so this byte differs from the text's own 63 there, and blanking
  // it to 32 would not make it match either.
  near511[300] = '\x7f';
  struct Case {
    const char* name;
    std::string content, text;
    bool matchCase, wholeWord, hit;
  };
  // In a text, [3] allows up to three bytes between its neighbours: "abzcd" has one and hits,
  // "abzzzzcd" has four and misses. In "abxxxxxxxxxx ab cd" the first ab is too far from cd, so
  // the search must go on to the second. A LF becomes one blank and CR LF two, which is why "END
  // OF" is found across the first only. NULs in the content become blanks too, while a NUL in the
  // text matches nothing.
  const Case cases[] = {
      {"match longer than 80 bytes", std::string(40, 'x') + longText + "yy", longText, true, false,
       true},
      {"whole word cut at a seam", "aaaa foobar bbb", "foo", true, true, false},
      {"whole word at the file's start", "foo bar", "FOO", false, true, true},
      {"whole word at the file's end", "bar\tfoo", "foo", true, true, true},
      {"whole word after a line end", "x,\nfoo\r\n", "foo", true, true, true},
      {"gap hit ending on the last byte", "xxabzcd", "ab[3]cd", true, false, true},
      {"gap too wide", "xxabzzzzcd", "ab[3]cd", true, false, false},
      {"gap behind a later prefix", "abxxxxxxxxxx ab cd", "ab[3]cd", true, false, true},
      {"gap with an empty prefix", "xxxcd", "[3]cd", true, false, true},
      {"out-of-range gap", "xab", "ab[90]cd", true, false, true},
      {"LF joins lines", "the end\nof it", "END OF", false, false, true},
      {"CR LF leaves two blanks", "the end\r\nof it", "END OF", false, false, false},
      {"empty file, empty text", "", "", false, false, true},
      {"empty file, empty text, whole word", "", "", false, true, false},
      {"empty file", "", "a", false, false, false},
      {"NUL bytes read as blanks", std::string(100, '\0'), "  ", true, false, true},
      {"a NUL in the text is never found", std::string(100, '\0'), "\0"s, true, false, false},
      {"high bytes fold", "\xff\xfe caf\xe9 \xc3\x28", "CAF\xC9", false, true, true},
      {"high bytes exact", "\xff\xfe caf\xe9 \xc3\x28", "CAF\xC9", true, false, false},
      {"511-byte text", "xx" + text511 + "yy", text511, true, false, true},
      {"511-byte text, one byte off", "xx" + near511 + "yy", text511, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ScanEverySeam compares the scanner with the reference; this compares the reference with the
    // answer written by hand.
    EXPECT_EQ(ScanEverySeam(c.content, c.text, c.matchCase, c.wholeWord), c.hit);
  }
}

TEST_F(FileScannerTest, AgreesWithWholeTextRuleOnRandomFiles) {
  test::RandomText random(7);
  for (int round = 0; round < 150; ++round) {
    std::string content = random.Bytes(random.Next(120));
    std::string text = round % 3 == 0 ? random.GapText() : random.Bytes(random.Next(6));
    // No answer is known beforehand here, so the result is dropped and the expectations inside
    // ScanEverySeam do the checking. Every third round, from round 0, takes a gap text.
    ScanEverySeam(content, text, random.Next(2), random.Next(2));
  }
}

TEST_F(FileScannerTest, OneScannerServesManyFiles) {
  // Chunks of 16 bytes split both files, of 108 and 53 bytes, into several reads, so the scanner
  // has carried bytes that could leak into the next file.
  FileScanner scanner("needle", false, 16);
  std::string with = m_dir.Write("with", std::string(50, 'x') + " NEEDLE " + std::string(50, 'y'));
  std::string without = m_dir.Write("without", std::string(53, 'x'));
  EXPECT_TRUE(scanner.ScanFile(with, false));
  EXPECT_FALSE(scanner.ScanFile(without, false));  // nothing stale from the last file
  EXPECT_TRUE(scanner.ScanFile(with, true));
}

TEST_F(FileScannerTest, RefusesWhatIsNoReadableFile) {
  FileScanner scanner("", false);  // a hit in every file that can be read
  // A directory can be opened for reading, so a successful open alone does not show that there is
  // a file to scan.
  EXPECT_FALSE(scanner.ScanFile(m_dir.Path(), false));
  std::string fifo = m_dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(scanner.ScanFile(fifo, false));  // at once: no writer is waited for
  EXPECT_FALSE(scanner.ScanFile(m_dir.File("vanished"), false));
  std::string locked = m_dir.Write("locked", "abc");
  ::chmod(locked.c_str(), 0);
  if (::geteuid() != 0) {  // root reads it all the same
    EXPECT_FALSE(scanner.ScanFile(locked, false));
  }
  // A read that fails: a directory opened as if it were a file.
  UniqueFd dir(::open(m_dir.Path().c_str(), O_RDONLY | O_DIRECTORY));
  ASSERT_TRUE(dir);
  // read() on a directory fails with EISDIR. The empty text would hit even an empty file, so a
  // failed read must not be taken for the end of one.
  EXPECT_FALSE(scanner.ScanFd(dir.Get(), false));
}

TEST_F(FileScannerTest, TheWalksDescriptorIsReadOnlyWhenItIsARegularFile) {
  FileScanner scanner("needle", false);
  std::string file = m_dir.Write("a.c", "a needle here\n");
  UniqueFd regular(::open(file.c_str(), O_RDONLY));
  EXPECT_TRUE(scanner.ScanOpenFile(regular.Get(), false));
  // What a name listed as a file may have become by the time it is opened.
  int ends[2];
  // The needle really is in the pipe, and the write end is closed before the scan, so a scanner
  // that read it would report a hit instead of blocking. Only a check of the descriptor's type
  // gives false.
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd readEnd(ends[0]);
  ASSERT_EQ(::write(ends[1], "a needle here\n", 14), 14);
  ::close(ends[1]);
  EXPECT_FALSE(scanner.ScanOpenFile(readEnd.Get(), false));
  UniqueFd zero(::open("/dev/zero", O_RDONLY));
  ASSERT_TRUE(zero);
  EXPECT_FALSE(scanner.ScanOpenFile(zero.Get(), false));  // and at once, not forever
}

// At most a few bytes per read, as FUSE direct_io and network file systems may give.
std::int64_t ShortRead(int fd, char* buffer, std::size_t n) {
  // Gives 1 to 5 bytes depending on the descriptor: fd 7 gives 3. It never asks for 0 while n is
  // above 0, so a result of 0 still means the end of the file.
  return ReadOnce(fd, buffer, std::min<std::size_t>(n, 1 + static_cast<std::size_t>(fd) % 5));
}

TEST_F(FileScannerTest, AShortReadIsNotTheEndOfARegularFile) {
  struct Case {
    const char* name;
    std::string content, text;
    bool wholeWord;
  };
  // In the third case a read may stop right after "foo"; taking that for the end of the file would
  // make it a whole word. The gap case has 60 blanks where 70 are allowed, and needs at least 13
  // reads of 5 bytes.
  const Case cases[] = {
      {"hit near the end", std::string(300, 'x') + "needle", "needle", false},
      {"whole word on the last byte", std::string(300, 'x') + " foo", "foo", true},
      {"no whole word: the file goes on", "foo" + std::string(300, 'x'), "foo", true},
      {"gap across many reads", "ab" + std::string(60, ' ') + "cd", "ab[70]cd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool want = WholeTextRule(c.content, c.text, true, c.wholeWord);
    std::string path = m_dir.Write("f", c.content);
    for (std::size_t chunk : {std::size_t{8}, FileScanner::kDefaultChunk}) {
      FileScanner scanner(c.text, true, chunk);
      scanner.SetReader(ShortRead);
      EXPECT_EQ(scanner.ScanFile(path, c.wholeWord), want) << "chunk " << chunk;
      // Opened anew so that ScanOpenFile starts at offset 0, as ScanFile does.
      UniqueFd fd(::open(path.c_str(), O_RDONLY));
      EXPECT_EQ(scanner.ScanOpenFile(fd.Get(), c.wholeWord), want) << "chunk " << chunk;
    }
  }
}

// A file that some other program feeds faster than it can be read.
std::int64_t EndlessRead(int, char* buffer, std::size_t n) {
  // Never reports an end or an error, so only a limit on the length can stop the scan.
  std::memset(buffer, 'x', n);
  return static_cast<std::int64_t>(n);
}

TEST_F(FileScannerTest, AFileThatKeepsGrowingIsReadOnlyToItsLengthAtTheStart) {
  std::string path = m_dir.Write("log", std::string(3 * FileScanner::kDefaultChunk, 'x'));
  FileScanner scanner("needle", false);
  scanner.SetReader(EndlessRead);
  EXPECT_FALSE(scanner.ScanFile(path, false));
  UniqueFd fd(::open(path.c_str(), O_RDONLY));
  EXPECT_FALSE(scanner.ScanOpenFile(fd.Get(), false));
  // EndlessRead leaves the descriptor alone, so the reads of the scan before have not moved its
  // offset.
  EXPECT_FALSE(scanner.ScanFd(fd.Get(), false));
}

class CountingPump final : public IYieldPump {
 public:
  void PumpMessages() override { ++calls; }
  int calls = 0;
};

TEST_F(FileScannerTest, PumpsBetweenChunksOnlyWhenMultitasking) {
  std::string path = m_dir.Write("big", std::string(3 * FileScanner::kDefaultChunk, 'x'));
  CountingPump pump;
  Services services = DefaultServices();
  // Services holds a plain pointer, so pump is declared before both documents and outlives them.
  services.pump = &pump;
  {
    CFileBuf doc(services);
    EXPECT_FALSE(doc.ScanFile(path, {"y", false, false}));
    EXPECT_EQ(pump.calls, 0);
  }
  CFileBuf doc(services);
  doc.SetMultitask(true);
  EXPECT_FALSE(doc.ScanFile(path, {"y", false, false}));
  // Three chunks have two gaps between them, hence at least two calls.
  EXPECT_GE(pump.calls, 2);
  // A hit in the same file, through folding, shows that the misses above came from the text and
  // not from a failed read.
  EXPECT_TRUE(doc.ScanFile(path, {"X", false, false}));
}

// A matcher given as such serves the scan and the hit lines alike, and a file
// it gives up on is neither a hit nor a miss.
TEST_F(FileScannerTest, AGivenMatcherScansAndGivesUpAsItSays) {
  auto matcher = std::make_shared<test::LineNeedle>("abc", '!');
  const std::string hit = m_dir.Write("hit", std::string(50, 'x') + "\nxabc\n");
  const std::string hard = m_dir.Write("hard", std::string(50, 'x') + "\n!abc\n");
  // With 4-byte chunks the line of 50 x and the line with the needle are both cut by seams; the
  // default chunk holds each file whole.
  for (std::size_t chunk : {std::size_t{4}, FileScanner::kDefaultChunk}) {
    FileScanner scanner(matcher, nullptr, chunk);
    // Whole word is asked for although abc sits inside "xabc": the given matcher's own answer
    // stands.
    EXPECT_TRUE(scanner.ScanFile(hit, true));
    EXPECT_EQ(scanner.LastOutcome(), ScanOutcome::kHit);
    EXPECT_FALSE(scanner.ScanFile(hard, false));
    // ScanFile returns false for a miss and for giving up alike; LastOutcome tells them apart, and
    // has to be read before the next scan.
    EXPECT_EQ(scanner.LastOutcome(), ScanOutcome::kNotSearched);
    HitLineReader reader(matcher, nullptr, chunk);
    std::vector<HitLine> lines;
    UniqueFd fd(::open(hit.c_str(), O_RDONLY));
    EXPECT_TRUE(reader.Read(fd.Get(), false, &lines));
    // The hit is on the file's second line, and abc starts at that line's second byte.
    EXPECT_EQ(lines, (std::vector<HitLine>{{2, 2, "xabc"}}));
    fd = UniqueFd(::open(hard.c_str(), O_RDONLY));
    reader.Read(fd.Get(), false, &lines);
    EXPECT_EQ(reader.LastOutcome(), ScanOutcome::kNotSearched);
  }
}

}  // namespace
}  // namespace pellora
