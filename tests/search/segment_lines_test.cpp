// The hit lines of files above the cut, read in segments by several of the
// walk's workers, are those of the file read whole.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "document/hit_lines.h"
#include "search/line_collector.h"
#include "search/search_engine.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::LinesOf;
using Collector = test::LineCollector;

// Lines of lengths that put the cuts everywhere, every few holding a hit
// somewhere along it (twice, now and then); lineEnd ends all but the last.
std::string Lines(std::size_t bytes, const std::string& hit, int every, const char* lineEnd) {
  std::string text;
  for (unsigned n = 0; text.size() < bytes; ++n) {
    std::string line(n * 37 % 97, static_cast<char>('a' + n % 20));
    if (n % static_cast<unsigned>(every) == 0) line.insert(n * 13 % (line.size() + 1), hit);
    if (n % 11 == 0) line += hit;
    text += line;
    text += lineEnd;
  }
  text += "tail " + hit;  // no line end
  return text;
}

struct Case {
  const char* name;
  MatchOptions match;
  std::string content;
  SegmentPlan plan;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class SegmentLinesTest : public ::testing::TestWithParam<Case> {
 protected:
  test::TempDir m_dir;
  SearchSwitches m_switches;
};

TEST_P(SegmentLinesTest, LinesReadInSegmentsAreThoseReadWhole) {
  const Case& c = GetParam();
  LinesOf want;
  for (int f = 0; f < 3; ++f) {
    const std::string path = m_dir.Write("f" + std::to_string(f) + ".c", c.content);
    want[path] = ReadHitLines(path, c.match, SIZE_MAX, std::size_t{1} << 30);
    ASSERT_GT(want[path].size(), 10u);
  }
  for (int threads : {2, 5}) {
    SCOPED_TRACE(threads);
    SearchEngine engine({c.match, {".c"}, {m_dir.Path() + "/"}, threads, true}, m_switches);
    engine.SetSegmentPlan(c.plan);
    Collector collector;
    engine.SetHitLineSink(&collector);
    engine.Run();
    EXPECT_EQ(collector.got, want);
    EXPECT_TRUE(engine.TakeNotSearched().empty());
  }
}

const SegmentPlan kSmall{4096, 512};

INSTANTIATE_TEST_SUITE_P(
    Patterns, SegmentLinesTest,
    ::testing::Values(
        Case{"Literal", {"needle", false}, Lines(40000, "needle", 3, "\n"), kSmall},
        Case{"LiteralCaseFolded", {"NeedLE", false}, Lines(40000, "nEEdle", 2, "\r\n"), kSmall},
        // Line feeds: before the first cut, after the last, and a line longer
        // than a segment, in which no segment's lines begin.
        Case{"RegexCrLf",
             {"^[a-t]*ne+dle", false, false, true},
             "\n\n" + Lines(20000, "needle", 4, "\r\n") + std::string(3000, 'x') + "\r\n" +
                 Lines(20000, "neeedle", 3, "\r\n"),
             kSmall},
        Case{"RegexEmptyMatches", {"^", false, false, true}, Lines(30000, "x", 1, "\n"), kSmall},
        // More lines in a segment than a helper holds: the owner reads the rest.
        Case{"ManyHits",
             {"needle", false},
             Lines(4 << 20, "needle", 1, "\n"),
             {1 << 20, 512 << 10}}),
    [](const auto& param) { return std::string(param.param.name); });

// A segment past the match limit ends the file's lines there, as the whole
// reading ends, and leaves the file not searched.
TEST(SegmentLinesNotSearchedTest, ASegmentGivenUpOnEndsTheLinesAndTheFile) {
  test::TempDir dir;
  const std::string lines = Lines(20000, "needle", 2, "\n");
  const std::string path = dir.Write("hard.c", lines + std::string(40, 'a') + "\n" + lines);
  MatchOptions match{"(*NO_START_OPT)(?:(a|aa)+c|needle)", false, false, true, true};
  const std::vector<HitLine> want = ReadHitLines(path, match, SIZE_MAX, std::size_t{1} << 30);
  ASSERT_GT(want.size(), 10u);
  SearchSwitches switches;
  SearchEngine engine({match, {".c"}, {dir.Path() + "/"}, 4, true}, switches);
  engine.SetSegmentPlan(kSmall);
  Collector collector;
  engine.SetHitLineSink(&collector);
  engine.Run();
  EXPECT_EQ(collector.got[path], want);
  EXPECT_EQ(engine.TakeNotSearched(), std::vector<std::string>{path});
}

// Cancels the search at its first lines, from another thread as the
// program does.
class CancelAtFirst : public IHitLineSink {
 public:
  bool Lines(const std::string&, const std::vector<HitLine>& lines) override {
    if (count.fetch_add(lines.size()) == 0) canceller = std::thread([this] { engine->Cancel(); });
    return true;
  }
  SearchEngine* engine = nullptr;
  std::atomic<std::size_t> count{0};
  std::thread canceller;
};

TEST(SegmentLinesCancelTest, ACancelEndsTheSegmentsBeingRead) {
  test::TempDir dir;
  dir.Write("big.c", Lines(4 << 20, "needle", 1, "\n"));
  SearchSwitches switches;
  SearchEngine engine({{"needle", false}, {".c"}, {dir.Path() + "/"}, 4, true}, switches);
  engine.SetSegmentPlan({1 << 20, 256 << 10});
  CancelAtFirst sink;
  sink.engine = &engine;
  engine.SetHitLineSink(&sink);
  engine.Run();
  sink.canceller.join();
  EXPECT_TRUE(engine.IsFinished());
  EXPECT_GT(sink.count.load(), 0u);
  EXPECT_LT(sink.count.load(), 10000u);
}

}  // namespace
}  // namespace pellora
