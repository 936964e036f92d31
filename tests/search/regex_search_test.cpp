// Regular expressions through the whole search: the file list and the hit
// lines agree with a slow reference wherever a hit falls against the chunks
// of a read and the segments of a large file.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "document/hit_lines.h"
#include "document/scanner.h"
#include "platform/file_io.h"
#include "search/line_collector.h"
#include "search/search_engine.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using Paths = std::vector<std::string>;
using test::LinesOf;
using Collector = test::LineCollector;

constexpr std::size_t kFileBytes = 1500;
// Every file is cut in segments of a few lines, scanned by four threads.
const SegmentPlan kSmallSegments{1000, 128};

// Lines of short words, some of them long, some ending in CR LF, the last
// one without a line end.
std::string Filler() {
  static const std::size_t kLengths[] = {3, 17, 1, 60, 140, 9, 33};
  std::string text;
  for (std::size_t i = 0; text.size() < kFileBytes; ++i) {
    std::string line;
    while (line.size() < kLengths[i % 7]) line += (i + line.size()) % 3 ? "ab " : "cd ";
    line.resize(kLengths[i % 7]);
    text += line + (i % 2 ? "\r\n" : "\n");
  }
  text.resize(kFileBytes);
  return text;
}

// The slow way: std::regex, line by line, or over the whole text when a
// match may run over line ends; a hit belongs to the line where it begins.
std::vector<HitLine> Reference(const std::string& content, const std::string& pattern,
                               bool multiline) {
  const std::regex re(pattern);
  std::vector<HitLine> lines;
  std::int64_t number = 1;
  for (std::size_t start = 0; start < content.size(); ++number) {
    std::size_t end = content.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = content.size();
    std::smatch m;
    const auto from = content.begin() + static_cast<std::ptrdiff_t>(start);
    const auto to = multiline ? content.end() : content.begin() + static_cast<std::ptrdiff_t>(end);
    const auto flags =
        start > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (std::regex_search(from, to, m, re, flags) &&
        static_cast<std::size_t>(m.position(0)) < end - start) {
      std::string text = content.substr(start, end - start);
      if (ended && !text.empty() && text.back() == '\r') text.pop_back();
      lines.push_back({number, m.position(0) + 1, text});
    }
    start = end + 1;
  }
  return lines;
}

struct Case {
  const char* name;
  MatchOptions match;
  std::string placed;
  std::string reference;  // the pattern as std::regex reads it
};

class RegexSearchTest : public ::testing::TestWithParam<Case> {
 protected:
  SearchCriteria Criteria(bool hitLines) const {
    return {GetParam().match, {".c"}, {m_dir.Path() + "/"}, 4, hitLines};
  }

  test::TempDir m_dir;
  SearchSwitches m_switches;
};

TEST_P(RegexSearchTest, HitsAtEveryPlaceAgreeWithTheReference) {
  const Case& c = GetParam();
  const CompiledMatcher compiled = CompileMatcher(c.match, MatchFlavor::kFileScan);
  ASSERT_TRUE(compiled.matcher) << DescribePatternError(*compiled.error);
  Paths wantHits;
  LinesOf wantLines;
  const std::string filler = Filler();
  for (std::size_t at = 0; at + c.placed.size() <= kFileBytes; at += 23) {
    std::string content = filler;
    content.replace(at, c.placed.size(), c.placed);
    const std::string path = m_dir.Write("f" + std::to_string(at) + ".c", content);
    const std::vector<HitLine> want = Reference(content, c.reference, c.match.multiline);
    if (!want.empty()) wantHits.push_back(path), wantLines[path] = want;
    for (std::size_t chunk : {std::size_t{5}, std::size_t{64}, FileScanner::kDefaultChunk}) {
      SCOPED_TRACE("at " + std::to_string(at) + ", chunk " + std::to_string(chunk));
      EXPECT_EQ(FileScanner(compiled.matcher, nullptr, chunk).ScanFile(path, c.match.wholeWord),
                !want.empty());
      std::vector<HitLine> lines;
      UniqueFd fd(::open(path.c_str(), O_RDONLY));
      EXPECT_TRUE(HitLineReader(compiled.matcher, nullptr, chunk).Read(fd.Get(), false, &lines));
      EXPECT_EQ(lines, want);
    }
  }
  ASSERT_FALSE(wantHits.empty());
  m_switches.wholeWords = c.match.wholeWord;
  SearchEngine engine(Criteria(false), m_switches);
  engine.SetSegmentPlan(kSmallSegments);
  Paths hits = engine.Run();
  std::sort(hits.begin(), hits.end());
  std::sort(wantHits.begin(), wantHits.end());
  EXPECT_EQ(hits, wantHits);
  EXPECT_TRUE(engine.TakeNotSearched().empty());
  Collector collector;
  SearchEngine lines(Criteria(true), m_switches);
  lines.SetHitLineSink(&collector);
  lines.Run();
  EXPECT_EQ(collector.got, wantLines);
}

MatchOptions Regex(std::string text, bool wholeWord = false, bool multiline = false) {
  MatchOptions match{std::move(text), true, wholeWord, true};
  match.multiline = multiline;
  return match;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RegexSearchTest,
    ::testing::Values(
        Case{"literal_suffix", Regex("[A-Z]+_RESUME"), "PM_RESUME", "[A-Z]+_RESUME"},
        Case{"alternatives", Regex("ERR_SYS|LINK_REQ_RST"), "LINK_REQ_RST", "ERR_SYS|LINK_REQ_RST"},
        Case{"no_literal", Regex("\\w{4}\\s+\\w{4}"), "wxyz  wxyz", "\\w{4}\\s+\\w{4}"},
        Case{"whole_words", Regex("[a-z]+_sus", true), "dev_sus", "\\b[a-z]+_sus\\b"},
        Case{"across_lines", Regex("begin\\s+end", false, true), "begin \n end", "begin\\s+end"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// A backtracking pattern past its match limit leaves the file neither a hit
// nor a miss, in the file list and with the hit lines alike.
TEST(RegexNotSearchedTest, AFileThePatternIsTooComplexForIsNotSearched) {
  test::TempDir dir;
  const std::string hard = dir.Write("hard.c", std::string(40, 'a') + "\nab\n");
  dir.Write("easy.c", "x\n");
  MatchOptions match = Regex("(*NO_START_OPT)(a|aa)+c");
  match.pcre = true;
  SearchSwitches switches;
  for (bool hitLines : {false, true}) {
    SCOPED_TRACE(hitLines);
    SearchEngine engine({match, {".c"}, {dir.Path() + "/"}, 2, hitLines}, switches);
    Collector collector;
    engine.SetHitLineSink(&collector);
    EXPECT_EQ(engine.Run(), Paths{});
    EXPECT_EQ(engine.TakeNotSearched(), Paths{hard});
  }
}

}  // namespace
}  // namespace pellora
