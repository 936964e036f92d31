// The one read loop under the file list, -n and the tooltips: whatever the
// chunk size, it must give what one look at the whole file gives.
#include "match/searcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "match/first_hit_sink.h"
#include "match/hit_line_sink.h"
#include "match/matcher_doubles.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

// Also handed to HitLineSink as its line limit, where it stands for a count that no content here
// reaches.
constexpr std::size_t npos = std::string::npos;
// Chunks of 1 and 2 bytes are shorter than the needle "abc", so a hit has to be put together from
// several reads. 64 is shorter than the 90-byte lines below, so there a line end may lie beyond
// the chunk.
const std::size_t kChunks[] = {1, 2, 3, 7, 64, Searcher::kDefaultChunk};

// The lines holding the needle, found line by line over the whole content.
std::vector<HitLine> LinesWith(const std::string& content, const std::string& needle) {
  std::vector<HitLine> lines;
  std::int64_t number = 1;
  // Content that ends in LF leaves start equal to the size, so no empty line is counted after the
  // last LF. Empty content gives no lines.
  for (std::size_t start = 0; start < content.size(); ++number) {
    std::size_t end = content.find('\n', start);
    const bool ended = end != npos;
    if (!ended) end = content.size();
    std::string text = content.substr(start, end - start);
    // A CR belongs to the line end only when an LF follows it. At the end of an unended last line
    // it stays in the text.
    if (ended && !text.empty() && text.back() == '\r') text.pop_back();
    // The needle is sought in the line with its CR still there, and only the first hit counts. The
    // column is in bytes from 1: "begin" at offset 4 of "two begin" is column 5.
    const std::size_t at = content.substr(start, end - start).find(needle);
    if (at != npos) lines.push_back({number, static_cast<std::int64_t>(at) + 1, text});
    start = end + 1;
  }
  return lines;
}

// Put has to run before FirstHit or Lines, which search the file through the descriptor and size
// it stored. Each of them makes a new Searcher, so no buffer passes from one call to the next. One
// descriptor serves many searches, so a search must not depend on where the last one left the file
// position.
class SearcherTest : public ::testing::Test {
 protected:
  ScanOutcome FirstHit(const std::shared_ptr<const Matcher>& matcher, std::size_t chunk) {
    Searcher searcher(chunk);
    FirstHitSink sink(nullptr, nullptr);
    return searcher.Search(matcher, Source(), sink);
  }
  std::vector<HitLine> Lines(const std::shared_ptr<const Matcher>& matcher, std::size_t chunk,
                             ScanOutcome* outcome = nullptr) {
    Searcher searcher(chunk);
    std::vector<HitLine> lines;
    HitLineSink sink(&lines, nullptr, nullptr, npos);
    const ScanOutcome got = searcher.Search(matcher, Source(), sink);
    if (outcome) *outcome = got;
    return lines;
  }
  void Put(const std::string& content) {
    m_fd = UniqueFd(::open(m_dir.Write("f", content).c_str(), O_RDONLY));
    m_size = static_cast<std::int64_t>(content.size());
  }
  SearchSource Source() const { return {m_fd.Get(), 0, m_size}; }

  test::TempDir m_dir;
  UniqueFd m_fd;
  std::int64_t m_size = 0;
};

// The needle is laid over offsets 0 to 197 of a 200-byte text, line ends included, so it also
// joins lines or splits a CR LF pair. The expected lines are therefore worked out anew from each
// altered content.
TEST_F(SearcherTest, ALineBoundedHitAtEveryPositionAcrossChunkSeams) {
  struct Layout {
    const char* name;
    std::size_t lineEvery;  // bytes per line, its end included
    bool crlf;
    bool lastLf;
  };
  const Layout layouts[] = {
      {"short lines", 5, false, true},
      {"CR LF", 6, true, true},
      {"last line without LF", 5, false, false},
      {"lines longer than the chunk", 90, false, true},
      {"CR LF, long lines, no last LF", 90, true, false},
  };
  auto matcher = std::make_shared<test::LineNeedle>("abc");
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    std::string filler(200, 'x');
    // With 5 bytes per line the LFs fall on offsets 4, 9, 14 and so on. With 6 and CR LF, the
    // first CR is at 4 and its LF at 5.
    for (std::size_t i = layout.lineEvery - 1; i < filler.size(); i += layout.lineEvery) {
      filler[i] = '\n';
      if (layout.crlf) filler[i - 1] = '\r';
    }
    // The last byte is set apart from the line length. Five-byte lines already put an LF at offset
    // 199, which becomes an x when lastLf is false.
    filler.back() = layout.lastLf ? '\n' : 'x';
    for (std::size_t at = 0; at + 3 <= filler.size(); ++at) {
      std::string content = filler;
      content.replace(at, 3, "abc");
      // Written last, at offset 100, so this needle is always whole while the first may be
      // damaged. With at 99 the bytes become "aabc", which holds one hit.
      content.replace(content.size() / 2, 3, "abc");  // a second hit line
      Put(content);
      const std::vector<HitLine> want = LinesWith(content, "abc");
      for (std::size_t chunk : kChunks) {
        EXPECT_EQ(FirstHit(matcher, chunk), want.empty() ? ScanOutcome::kMiss : ScanOutcome::kHit)
            << "at " << at << " chunk " << chunk;
        EXPECT_EQ(Lines(matcher, chunk), want) << "at " << at << " chunk " << chunk;
      }
    }
  }
}

TEST_F(SearcherTest, EveryHitIsHandedOverOnceInOrder) {
  auto matcher = std::make_shared<test::LineNeedle>("ab");
  Put("ab ab\nxab\n\nabab");
  for (std::size_t chunk : kChunks) {
    Searcher searcher(chunk);
    test::EveryHit sink;
    EXPECT_EQ(searcher.Search(matcher, Source(), sink), ScanOutcome::kHit);
    // Offsets count from the start of the file, not of a chunk. The empty line at 10 gives no hit,
    // and the touching pair in "abab" gives two, at 11 and 13.
    EXPECT_EQ(sink.at, (std::vector<std::int64_t>{0, 3, 7, 11, 13})) << "chunk " << chunk;
  }
}

TEST_F(SearcherTest, AMatcherWithoutReachIsGivenTheWholeText) {
  auto matcher = std::make_shared<test::SpanAnything>("begin", "end");
  std::string content = "one\ntwo begin\n" + std::string(300, 'x') + "\nthe end";
  Put(content);
  for (std::size_t chunk : kChunks) {
    EXPECT_EQ(FirstHit(matcher, chunk), ScanOutcome::kHit) << "chunk " << chunk;
    EXPECT_EQ(Lines(matcher, chunk), (std::vector<HitLine>{{2, 5, "two begin"}}))
        << "chunk " << chunk;
  }
  // Without an "end" the span never closes, so "begin" alone is a miss.
  Put("begin\n" + std::string(300, 'x'));
  EXPECT_EQ(FirstHit(matcher, 7), ScanOutcome::kMiss);
}

TEST_F(SearcherTest, AMatcherThatGivesUpLeavesTheFileNotSearched) {
  auto matcher = std::make_shared<test::LineNeedle>("abc", '!');
  Put(std::string(100, 'x') + "\nhard ! line\n" + std::string(100, 'y') + "\nabc\n");
  for (std::size_t chunk : kChunks) {
    // The later line "abc" would be a hit, but the outcome must still say that the file was not
    // searched.
    EXPECT_EQ(FirstHit(matcher, chunk), ScanOutcome::kNotSearched) << "chunk " << chunk;
    ScanOutcome outcome{};
    Lines(matcher, chunk, &outcome);
    EXPECT_EQ(outcome, ScanOutcome::kNotSearched) << "chunk " << chunk;
  }
}

TEST_F(SearcherTest, TheSinksStopWhereAskedAndAReadErrorIsNoMiss) {
  auto matcher = std::make_shared<test::LineNeedle>("ab");
  Put("ab\nab\nab\nab\n");
  Searcher searcher(2);
  std::vector<HitLine> lines;
  HitLineSink two(&lines, nullptr, nullptr, 2);
  EXPECT_EQ(searcher.Search(matcher, Source(), two), ScanOutcome::kHit);
  EXPECT_EQ(lines.size(), 2u);
  const std::atomic<bool> stop{true};
  FirstHitSink stopped(nullptr, &stop);
  Put(std::string(100, 'x') + "ab");
  // The flag is set before the search starts, so the "ab" at the end is not reported.
  EXPECT_EQ(searcher.Search(matcher, Source(), stopped), ScanOutcome::kMiss);
  FirstHitSink sink(nullptr, nullptr);
  EXPECT_EQ(searcher.Search(matcher, {-1, 0, 10}, sink), ScanOutcome::kFailed);
}

// An empty file holds no line, so no pattern of lines matches in it, as
// grep and rg count (the literal text's whole-text rule is another matter);
// a searcher whose first file it is has no buffer yet and answers alike.
TEST_F(SearcherTest, AnEmptyFileHoldsNoLineForAFreshOrAUsedSearcher) {
  MatchOptions match{"^$", true, false, true};
  const CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kFileScan);
  ASSERT_TRUE(compiled.matcher);
  Put("");
  EXPECT_EQ(FirstHit(compiled.matcher, 64), ScanOutcome::kMiss);
  EXPECT_EQ(Lines(compiled.matcher, 64), std::vector<HitLine>{});
  Searcher used(64);
  std::vector<HitLine> lines;
  HitLineSink sink(&lines, nullptr, nullptr, npos);
  Put("x\n\n");
  EXPECT_EQ(used.Search(compiled.matcher, Source(), sink), ScanOutcome::kHit);
  // "x\n\n" holds two lines, "x" and an empty one. Nothing after the last LF counts as a third.
  EXPECT_EQ(lines, (std::vector<HitLine>{{2, 1, ""}}));
  lines.clear();
  Put("");
  EXPECT_EQ(used.Search(compiled.matcher, Source(), sink), ScanOutcome::kMiss);
  EXPECT_EQ(lines, std::vector<HitLine>{});
}

}  // namespace
}  // namespace pellora
