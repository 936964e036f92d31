/*
 * Checks that HitLineReader reports the lines of a file that hold a hit, each with its number, the
 * column of its first hit and its text. The table and the random files go through one helper,
 * which reads the same descriptor at many chunk sizes and holds the results against each other and
 * against FileScanner's yes or no. The remaining tests call the reader directly on a directory, a
 * pipe and one huge line, then try the two limits of ReadHitLines and the counting of line feeds.
 */
#include "document/hit_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "document/scanner.h"
#include "platform/file_io.h"
#include "support/hit_line_oracle.h"
#include "support/random_text.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using Lines = std::vector<HitLine>;

class HitLinesTest : public ::testing::Test {
 protected:
  // The lines at the default chunk size, checked to be the same at every
  // tiny one, so that a seam falls at every position, and to be there
  // exactly when the file scan calls the file a hit.
  Lines ReadEverySeam(const std::string& content, const std::string& text, bool matchCase,
                      bool wholeWord) {
    const std::string path = m_dir.Write("f", content);
    // One descriptor serves all 42 reads and is not rewound in between, so the results agree only
    // if Read starts at the file's beginning whatever offset the last one left.
    UniqueFd fd(::open(path.c_str(), O_RDONLY));
    Lines want;
    EXPECT_TRUE(HitLineReader(text, matchCase).Read(fd.Get(), wholeWord, &want));
    for (std::size_t chunk = 1; chunk <= 40; ++chunk) {
      Lines got;
      EXPECT_TRUE(HitLineReader(text, matchCase, chunk).Read(fd.Get(), wholeWord, &got));
      EXPECT_EQ(got, want) << "chunk " << chunk;
    }
    // Asked for one line, the reading ends with the first.
    Lines first;
    EXPECT_TRUE(HitLineReader(text, matchCase, 3)
                    .Read(fd.Get(), wholeWord, &first, nullptr,
                          std::numeric_limits<std::int64_t>::max(), 1));
    // The min keeps the end iterator valid when there is no hit at all: want is empty then, and
    // begin() + 1 would lie past its end.
    EXPECT_EQ(first, Lines(want.begin(), want.begin() + std::min<std::size_t>(want.size(), 1)));
    EXPECT_EQ(!want.empty(), FileScanner(text, matchCase).ScanFile(path, wholeWord));
    return want;
  }

  test::TempDir m_dir;
};

TEST_F(HitLinesTest, LinesColumnsAndTextsAreTheFilesOwn) {
  struct Case {
    const char* name;
    std::string content, text;
    bool wholeWord;
    Lines lines;
  };
  // At 5003 bytes this is more than the 4094 a document holds in one piece; the reader must still
  // give one line with its full text and column 5001.
  const std::string longLine = std::string(5000, 'x') + "foo";
  // Columns and line numbers count from 1. A whole word needs a blank, a tab, a line end or the
  // file's edge on both sides, so "foo," and "(foo)" are no hits. A gap of [3] allows up to three
  // bytes: "ab\nxcd" has two between ab and cd and hits, "abxxxxcd" has four and does not. In "ab
  // ab cd" with [2] the first ab is four bytes away from cd, so the hit begins at the second, in
  // column 4.
  const Case cases[] = {
      {"first hit of a line gives the column",
       "a foo foo\nfoo\n",
       "FOO",
       false,
       {{1, 3, "a foo foo"}, {2, 1, "foo"}}},
      {"tabs are blanks to a whole word",
       "a\tfoo\tb\nfoo,\n(foo)\n",
       "foo",
       true,
       {{1, 3, "a\tfoo\tb"}}},
      {"whole word at the file's start and end",
       "foo\nx foo",
       "foo",
       true,
       {{1, 1, "foo"}, {2, 3, "x foo"}}},
      {"CR LF ends a line; the CR is not shown",
       "x\r\nfoo\r\nfoo",
       "foo",
       false,
       {{2, 1, "foo"}, {3, 1, "foo"}}},
      {"a CR with no LF behind it is text", "a\rfoo\n", "foo", false, {{1, 3, "a\rfoo"}}},
      {"last line without a line feed", "a\nb foo", "foo", false, {{2, 3, "b foo"}}},
      {"a hit over a line end belongs to its first line",
       "the end\nof it\n",
       "END OF",
       false,
       {{1, 5, "the end"}}},
      {"over CR LF the line end is two blanks",
       "end\r\nof\nend\nof",
       "end  of",
       false,
       {{1, 1, "end"}}},
      {"gap reaches into the next line",
       "ab\nxcd\nabxxxxcd\nab cd",
       "ab[3]cd",
       false,
       {{1, 1, "ab"}, {4, 1, "ab cd"}}},
      {"a later prefix on the line carries the gap",
       "ab ab cd\n",
       "ab[2]cd",
       false,
       {{1, 4, "ab ab cd"}}},
      {"a line longer than the document keeps",
       longLine + "\nfoo",
       "foo",
       false,
       {{1, 5001, longLine}, {2, 1, "foo"}}},
      {"empty file", "", "foo", false, {}},
      {"an empty text begins every line, none behind the last",
       "ab\n\ncd\n",
       "[0]",
       false,
       {{1, 1, "ab"}, {2, 1, ""}, {3, 1, "cd"}}},
      {"an empty text in an empty file", "", "[0]", false, {{1, 1, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadEverySeam(c.content, c.text, false, c.wholeWord), c.lines);
  }
}

TEST_F(HitLinesTest, AgreesWithEveryStartTestedOnRandomFiles) {
  test::RandomText random(11);
  for (int round = 0; round < 150; ++round) {
    std::string content = random.Bytes(random.Next(150));
    // Rounds 0, 3, 6 and so on search for a text with gaps, the others for a few random bytes.
    std::string text = round % 3 == 0 ? random.GapText() : random.Bytes(1 + random.Next(4));
    const bool matchCase = random.Next(2), wholeWord = random.Next(2);
    SCOPED_TRACE(testing::Message() << "round " << round);
    EXPECT_EQ(ReadEverySeam(content, text, matchCase, wholeWord),
              test::ExpectedHitLines(content, text, matchCase, wholeWord));
  }
}

TEST_F(HitLinesTest, WhatIsNoReadableFileGivesNoLines) {
  HitLineReader reader("[0]", false);  // a line in every file that can be read
  // The stale entry shows that a failed Read empties the list instead of leaving old lines in it.
  Lines lines{{1, 1, "stale"}};
  UniqueFd dir(::open(m_dir.Path().c_str(), O_RDONLY | O_DIRECTORY));
  EXPECT_FALSE(reader.Read(dir.Get(), false, &lines));
  EXPECT_TRUE(lines.empty());
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
  // The pipe holds a line that would be a hit, so the refusal is not for want of data. The write
  // end stays open, so a reader that waited for the end of the pipe would hang here.
  ASSERT_EQ(::write(writeEnd.Get(), "a\n", 2), 2);
  EXPECT_FALSE(reader.Read(readEnd.Get(), false, &lines));
  EXPECT_TRUE(lines.empty());
}

// Each chunk used to look back over the whole line for its start: a line of
// 64 MiB read in small chunks took hours where it takes a fraction of a second.
TEST_F(HitLinesTest, ALongLineWithoutTheTextIsLookedOverOnce) {
  // In chunks of 256 bytes the long line spans about 262,144 reads, so any work per chunk that
  // grows with the line's length shows at once.
  const std::string path =
      m_dir.Write("long", "a\n" + std::string(64 << 20, 'x') + "\nab needle\nnone\n");
  UniqueFd fd(::open(path.c_str(), O_RDONLY));
  Lines lines;
  EXPECT_TRUE(HitLineReader("needle", false, 256).Read(fd.Get(), false, &lines));
  EXPECT_EQ(lines, (Lines{{3, 4, "ab needle"}}));
}

// The results list's tips: the first few hit lines of a file's first bytes.
TEST(ReadHitLinesTest, TheFirstLinesOfTheFirstBytesOnly) {
  test::TempDir dir;
  auto numbers = [](const std::vector<HitLine>& lines) {
    std::vector<std::int64_t> out;
    for (const HitLine& line : lines) out.push_back(line.line);
    return out;
  };
  const std::string four = dir.Write("four", "a\nneedle 1\nb\nNEEDLE 2\nneedle 3\nneedle 4\n");
  EXPECT_EQ(numbers(ReadHitLines(four, {"needle", false, false}, 3, 1 << 20)),
            (std::vector<std::int64_t>{2, 4, 5}));
  // The second needle begins at byte 108 (7 for the first line, 101 for the next), well past the
  // 50 bytes allowed.
  const std::string far = dir.Write("far", "needle\n" + std::string(100, 'x') + "\nneedle\n");
  EXPECT_EQ(numbers(ReadHitLines(far, {"needle", false, false}, 3, 50)),
            (std::vector<std::int64_t>{1}));
  EXPECT_TRUE(ReadHitLines(dir.File("gone"), {"needle", false, false}, 3, 1 << 20).empty());
  EXPECT_TRUE(ReadHitLines(dir.Path(), {"needle", false, false}, 3, 1 << 20).empty());
}

TEST(CountLineFeedsTest, CountsOverTheVectorBlocksAndTheirTails) {
  // Long enough that the byte counters would overflow without their sums.
  std::string text(255 * 16 * 3 + 7, 'x');
  std::size_t want = 0;
  // The step alternates between 1 and 2, giving feeds at 0, 1, 3, 4, 6, 7 and so on. Over the 765
  // blocks of 16 bytes each position in a block therefore meets 510 feeds, twice what a byte can
  // count.
  for (std::size_t i = 0; i < text.size(); i += 1 + i % 3) text[i] = '\n', ++want;
  // The skips move the start off the block boundary and change the tail's length: 7 bytes are left
  // over with no skip, 2 with a skip of 5. The feeds skipped are taken off the expected count.
  for (std::size_t skip : {0, 1, 5, 17})
    EXPECT_EQ(CountLineFeeds(text.data() + skip, text.size() - skip),
              want - static_cast<std::size_t>(std::count(text.begin(), text.begin() + skip, '\n')));
}

}  // namespace
}  // namespace pellora
