// Patterns refused with the engine's words and offset, and a pattern that
// a backtracking engine cannot finish: neither is ever a plain miss.
#include <gtest/gtest.h>

#include <string>

#include "regex_engines.h"

namespace pellora {
namespace {

using test::AllEngines;
using test::Regex;

// The offset counts bytes in the pattern as the caller wrote it. For "foo(bar" it is 7, the
// pattern's length, as the parenthesis is missed only at the end; for "a{2,1}" it is 5, the
// closing brace.
TEST(RegexErrors, BadPatternGivesOffsetAndMessage) {
  struct Bad {
    const char* pattern;
    std::size_t offset;
    const char* words;
  };
  const Bad cases[] = {
      {"foo(bar", 7, "missing closing parenthesis"},
      {"a[b", 3, "missing terminating ]"},
      {"a{2,1}", 5, "out of order"},
      {"ab\\", 3, "\\ at end of pattern"},
  };
  for (const Bad& bad : cases) {
    // No engine is skipped here, unlike in the tests of matches: each one has to refuse the
    // pattern with the same offset and words.
    for (RegexEngine engine : AllEngines()) {
      // Asking for whole words must not shift the offset or change the message, whatever is put
      // around the pattern.
      for (bool wholeWord : {false, true}) {
        SCOPED_TRACE(bad.pattern);
        const CompiledMatcher compiled =
            CompileRegexWith(Regex(bad.pattern, true, wholeWord), MatchFlavor::kFileScan, engine);
        ASSERT_FALSE(compiled.matcher);
        ASSERT_TRUE(compiled.error);
        EXPECT_EQ(compiled.error->offset, bad.offset);
        EXPECT_NE(compiled.error->message.find(bad.words), std::string::npos)
            << compiled.error->message;
      }
    }
  }
  const auto compiled = CompileMatcher(Regex("foo(bar"), MatchFlavor::kFileScan);
  ASSERT_TRUE(compiled.error);
  EXPECT_EQ(DescribePatternError(*compiled.error),
            "bad regular expression at 7: missing closing parenthesis");
}

// A run of 30 letters can be split among the rounds of (a+)+ in 2^29 ways, and $ fails before the
// b after each of them. The search gets that far because the first line, "x", holds no a.
TEST(RegexErrors, CatastrophicBacktrackingIsTooComplexNotAMiss) {
  const std::string line = "x\n" + std::string(30, 'a') + "b\n";
  MatchOptions match = Regex("(a+)+$");
  // Needed to get the backtracking engine: left to choose, CompileRegex may take a linear one,
  // which finishes this pattern.
  match.pcre = true;
  const auto compiled = CompileRegex(match, MatchFlavor::kFileScan);
  ASSERT_TRUE(compiled.matcher);
  const MatchResult result = compiled.matcher->First(line.data(), line.size(), 0, {}, nullptr);
  EXPECT_EQ(result.status, MatchResult::Status::kTooComplex);
}

TEST(RegexErrors, LinearEnginesFinishTheSamePattern) {
  // Far longer than the 30 letters above, yet the answer is a plain miss: no a stands right before
  // the line's end.
  const std::string line = std::string(5000, 'a') + "b\n";
  for (RegexEngine engine : {RegexEngine::kAuto, RegexEngine::kVectorscan, RegexEngine::kRe2}) {
    const auto compiled = CompileRegexWith(Regex("(a+)+$"), MatchFlavor::kFileScan, engine);
    if (!compiled.matcher) continue;
    const MatchResult result = compiled.matcher->First(line.data(), line.size(), 0, {}, nullptr);
    EXPECT_EQ(result.status, MatchResult::Status::kNone);
  }
}

}  // namespace
}  // namespace pellora
