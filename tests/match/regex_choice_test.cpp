// Which engine runs a pattern: a linear one unless the pattern needs
// backtracking or the user asks for PCRE2.
#include <gtest/gtest.h>

#include <string>

#include "match/regex_pcre2.h"
#include "match/regex_re2.h"
#include "match/regex_vectorscan.h"
#include "regex_engines.h"

namespace pellora {
namespace {

using test::Regex;

enum class Runs { kVectorscan, kRe2, kPcre2 };

// Tells the engine by the matcher's concrete type. The last cast is a check, not a choice: a
// matcher of some other type fails the test there, though kPcre2 is still returned.
Runs EngineOf(const Matcher& matcher) {
  if (dynamic_cast<const VectorscanMatcher*>(&matcher)) return Runs::kVectorscan;
  if (dynamic_cast<const Re2Matcher*>(&matcher)) return Runs::kRe2;
  EXPECT_TRUE(dynamic_cast<const Pcre2Matcher*>(&matcher));
  return Runs::kPcre2;
}

TEST(RegexChoice, LinearUnlessThePatternNeedsBacktracking) {
  struct Choice {
    MatchOptions match;
    Runs runs;
  };
  // The same pattern as the first case, which must go to Vectorscan, so only the pcre flag can
  // account for PCRE2 here.
  MatchOptions asked = Regex("[A-Z]+_RESUME");
  asked.pcre = true;
  const Choice cases[] = {
      {Regex("[A-Z]+_RESUME"), Runs::kVectorscan},
      {Regex("ERR_SYS|PME_TURN_OFF|LINK_REQ_RST"), Runs::kVectorscan},
      {Regex("[A-Z]+_SUSPEND", true, true), Runs::kVectorscan},
      {Regex("a\\nb", true, false, true), Runs::kVectorscan},
      {Regex("\xc3\xa4.", false), Runs::kVectorscan},
      {Regex("(a)\\1"), Runs::kPcre2},
      {Regex("(?<=a)b"), Runs::kPcre2},
      {Regex("a(?!b)"), Runs::kPcre2},
      {Regex("a++b"), Runs::kPcre2},
      {Regex("a{1001}"), Runs::kPcre2},
      // Reading bytes, RE2 would fold Latin-1 letters that are bytes here.
      {Regex("\xe4", false), Runs::kPcre2},
      {asked, Runs::kPcre2},
  };
  for (const Choice& c : cases) {
    SCOPED_TRACE(c.match.text);
    // CompileMatcher picks the engine itself. CompileRegexWith is handed one, so it would not show
    // the choice.
    const CompiledMatcher compiled = CompileMatcher(c.match, MatchFlavor::kFileScan);
    ASSERT_TRUE(compiled.matcher);
    EXPECT_EQ(EngineOf(*compiled.matcher), c.runs);
  }
}

// In the second line, which begins at 8, "it" is followed by "is" and fails. The "is" at 11 is
// followed by another at 14 with a word boundary after it, so the match runs from 11 to 16.
TEST(RegexChoice, ABackReferenceFindsWhatItRefersTo) {
  const auto compiled = CompileMatcher(Regex("\\b(\\w+) \\1\\b"), MatchFlavor::kFileScan);
  ASSERT_TRUE(compiled.matcher);
  const std::string text = "one two\nit is is so\n";
  const MatchResult result = compiled.matcher->First(text.data(), text.size(), 0, {}, nullptr);
  ASSERT_TRUE(result.Found());
  EXPECT_EQ(result.span, (MatchSpan{11, 16}));
}

}  // namespace
}  // namespace pellora
