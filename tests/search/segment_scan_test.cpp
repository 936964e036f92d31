// One large file scanned on several threads: every seam between segments
// must give the answer of one scan from start to end.
#include "search/segment_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "search/search_engine.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

// Segments of 16 bytes in a file of 240, four threads taking them in turn.
constexpr std::size_t kFileBytes = 240;
const SegmentPlan kSmallSegments{100, 16};

ThreadStarter Starter() {
  return [](std::function<void()> run) { return std::thread(std::move(run)); };
}

ThreadStarter FailingStarter() {
  return [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
}

class SegmentScanTest : public ::testing::Test {
 protected:
  bool Segmented(const std::string& path, const std::string& text, bool wholeWord,
                 const ThreadStarter& start, const std::atomic<bool>* cancelled = nullptr) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY));
    FileScanner own(text, false);
    const SegmentJob job{{text, false, wholeWord}, 4, kSmallSegments, &start, cancelled};
    return ScanInSegments(fd.Get(), static_cast<std::int64_t>(kFileBytes), own, job);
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
  const ThreadStarter start = Starter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int hits = 0;
    for (std::size_t at = 0; at + c.placed.size() <= kFileBytes; ++at) {
      std::string content(kFileBytes, c.filler);
      content.replace(at, c.placed.size(), c.placed);
      const std::string path = m_dir.Write("big", content);
      const bool want = FileScanner(c.text, false).ScanFile(path, c.wholeWord);
      EXPECT_EQ(Segmented(path, c.text, c.wholeWord, start), want) << "at " << at;
      hits += want;
    }
    if (std::string_view(c.name) == "no whole word: a seam is no blank") {
      EXPECT_EQ(hits, 0);
    }
  }
  const std::string none = m_dir.Write("none", std::string(kFileBytes, 'x'));
  EXPECT_FALSE(Segmented(none, "needle", false, start));
}

TEST_F(SegmentScanTest, SegmentsWithoutAThreadAreScannedHereAndCancelEndsThem) {
  std::string content(kFileBytes, 'x');
  content.replace(kFileBytes - 6, 6, "needle");
  const std::string path = m_dir.Write("big", content);
  EXPECT_TRUE(Segmented(path, "needle", false, FailingStarter()));
  const std::atomic<bool> cancelled{true};
  EXPECT_FALSE(Segmented(path, "needle", false, Starter(), &cancelled));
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

}  // namespace
}  // namespace pellora
