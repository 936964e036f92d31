// One large file scanned on several threads: every seam between segments
// must give the answer of one scan from start to end.
#include "search/segment_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "match/matcher_doubles.h"
#include "match/searcher.h"
#include "platform/file_io.h"
#include "search/search_engine.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

// Segments of 16 bytes in a file of 240, four threads taking them in turn.
constexpr std::size_t kFileBytes = 240;
// This gives fifteen segments, with seams at bytes 16, 32 and so on up to 224.
const SegmentPlan kSmallSegments{100, 16};

// Throws the error std::thread itself reports when the system has no thread to give.
ThreadStarter FailingStarter() {
  return [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
}

class SegmentScanTest : public ::testing::Test {
 protected:
  // Every segment of the cut scanned in turn, as the walk's workers take
  // them: none once the search is cancelled or a segment has a hit.
  bool Segmented(const std::string& path, const std::string& text, bool wholeWord,
                 const std::atomic<bool>* cancelled = nullptr) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY));
    FileScanner scanner(text, false);
    const SegmentCut cut(static_cast<std::int64_t>(kFileBytes), *scanner.MatcherFor(wholeWord), 4,
                         kSmallSegments);
    const std::atomic<bool> found{false};
    for (int k = 0; k < cut.Parts() && !(cancelled && cancelled->load()); ++k) {
      FileScanner::Range range;
      if (cut.RangeOf(fd.Get(), k, &range) &&
          scanner.ScanRange(fd.Get(), range, wholeWord, cancelled, &found))
        return true;
    }
    return false;
  }

  test::TempDir m_dir;
};

TEST_F(SegmentScanTest, AHitAtEveryPositionIsFoundAsByOneScan) {
  struct Case {
    const char* name;
    std::string text, placed;
    char filler;
    bool wholeWord;
  };
  const Case cases[] = {
      {"plain", "needle", "NEEDLE", 'x', false},
      {"gap", "ab[3]cd", "abxxcd", 'y', false},
      {"gap out of reach", "ab[3]cd", "abxxxxcd", 'y', false},
      {"whole word", "foo", " foo ", 'x', false},
      {"whole word between blanks", "foo", " foo ", 'x', true},
      {"no whole word: a seam is no blank", "foo", "foo", 'x', true},
      {"whole word over a line end", "foo", "\nfoo\r\n", 'x', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int hits = 0;
    for (std::size_t at = 0; at + c.placed.size() <= kFileBytes; ++at) {
      std::string content(kFileBytes, c.filler);
      content.replace(at, c.placed.size(), c.placed);
      const std::string path = m_dir.Write("big", content);
      const bool want = FileScanner(c.text, false).ScanFile(path, c.wholeWord);
      EXPECT_EQ(Segmented(path, c.text, c.wholeWord), want) << "at " << at;
      hits += want;
    }
    if (std::string_view(c.name) == "no whole word: a seam is no blank") {
      EXPECT_EQ(hits, 0);
    }
  }
  const std::string none = m_dir.Write("none", std::string(kFileBytes, 'x'));
  EXPECT_FALSE(Segmented(none, "needle", false));
}

TEST_F(SegmentScanTest, SegmentsWithoutAThreadAreScannedHereAndCancelEndsThem) {
  std::string content(kFileBytes, 'x');
  content.replace(kFileBytes - 6, 6, "needle");
  const std::string path = m_dir.Write("big.c", content);
  SearchSwitches switches;
  SearchEngine engine({{"needle", false}, {".c"}, {m_dir.Path() + "/"}, 4}, switches);
  engine.SetSegmentPlan(kSmallSegments);
  engine.SetThreadStarter(FailingStarter());
  EXPECT_EQ(engine.Run(), std::vector<std::string>{path});
  const std::atomic<bool> cancelled{true};
  EXPECT_FALSE(Segmented(path, "needle", false, &cancelled));
}

// A line-bounded matcher's segments are cut behind line feeds: each hit is
// seen by exactly one segment, with nothing read twice to find it.
TEST_F(SegmentScanTest, LineBoundedSegmentsSeeEveryHitOnce) {
  auto matcher = std::make_shared<test::LineNeedle>("abc");
  for (std::size_t lineEvery : {std::size_t{7}, std::size_t{40}, kFileBytes + 1}) {
    std::string filler(kFileBytes, 'x');
    for (std::size_t i = lineEvery - 1; i < filler.size(); i += lineEvery) filler[i] = '\n';
    for (std::size_t at = 0; at + 3 <= kFileBytes; ++at) {
      std::string content = filler;
      content.replace(at, 3, "abc");
      std::vector<std::int64_t> want;
      for (std::size_t p = content.find("abc"); p != std::string::npos;
           p = content.find("abc", p + 1))
        want.push_back(static_cast<std::int64_t>(p));
      UniqueFd fd(::open(m_dir.Write("lines", content).c_str(), O_RDONLY));
      const SegmentCut cut(static_cast<std::int64_t>(kFileBytes), *matcher, 4, kSmallSegments);
      ASSERT_GT(cut.Parts(), 4);
      std::vector<std::int64_t> got;
      Searcher searcher(5);
      for (int k = 0; k < cut.Parts(); ++k) {
        FileScanner::Range range;
        if (!cut.RangeOf(fd.Get(), k, &range)) continue;
        test::EveryHit sink;
        searcher.Search(
            matcher,
            {fd.Get(), range.offset, range.length, range.fileStart, range.fileEnd, range.lead},
            sink);
        for (std::int64_t hit : sink.at) got.push_back(range.offset + hit);
      }
      EXPECT_EQ(got, want) << "lines of " << lineEvery << ", at " << at;
    }
  }
}

TEST_F(SegmentScanTest, TheEngineCutsLargeFilesWithTheSameHits) {
  std::string across(kFileBytes, 'x');
  across.replace(57, 6, "needle");  // over the first seam
  const std::string hit = m_dir.Write("across.c", across);
  m_dir.Write("without.c", std::string(kFileBytes, 'x'));
  m_dir.Write("small.c", "a needle");
  SearchSwitches switches;
  SearchEngine engine({{"needle", false}, {".c"}, {m_dir.Path() + "/"}, 4}, switches);
  engine.SetSegmentPlan(kSmallSegments);
  std::vector<std::string> hits = engine.Run();
  std::sort(hits.begin(), hits.end());
  EXPECT_EQ(hits, (std::vector<std::string>{hit, m_dir.File("small.c")}));
}

// A file saved by rename while its segments are read: the name always holds
// the text, so it is never called a miss, whichever file a segment reopens.
TEST_F(SegmentScanTest, AFileReplacedBetweenSegmentsIsStillAHit) {
  std::string content(4000, 'x');
  content.replace(content.size() - 6, 6, "needle");
  const std::string first = m_dir.Write("first", content);
  const std::string second = m_dir.Write("second", content);
  const std::string path = m_dir.Write("big.c", content);
  const std::string spare = m_dir.File("spare");
  std::atomic<bool> done{false};
  std::thread saver([&] {
    // Two files of the same bytes take the name in turn.
    for (int i = 0; !done.load(); ++i) {
      ::link((i % 2 ? first : second).c_str(), spare.c_str());
      ::rename(spare.c_str(), path.c_str());
    }
  });
  int misses = 0;
  for (int round = 0; round < 40; ++round) {
    SearchSwitches switches;
    SearchEngine engine({{"needle", false}, {".c"}, {m_dir.Path() + "/"}, 4}, switches);
    engine.SetSegmentPlan({100, 16});
    misses += engine.Run().empty();
  }
  done.store(true);
  saver.join();
  EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace pellora
