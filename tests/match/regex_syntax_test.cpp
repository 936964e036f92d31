// How a pattern is read before an engine sees it: whether it reads bytes or
// characters, and which literal a search may look for first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/regex_syntax.h"

namespace pellora::regex {
namespace {

TEST(RegexSyntax, RequiredLiteralIsHeldByEveryMatch) {
  struct Case {
    const char* pattern;
    std::vector<std::string> literals;
  };
  const Case cases[] = {
      {"[A-Z]+_RESUME", {"_RESUME"}},
      {"\\bbar\\b", {"bar"}},
      {"^foo_bar", {"foo_bar"}},
      {"fooo*", {"foo"}},  // the repeated byte may be absent
      {"foox?y", {"foo"}},
      {"a{2,3}", {}},  // no literal in the bounds
      {"xyzw{1234}", {"xyz"}},
      {"xyzw{|", {}},  // a { that opens no bounds is a byte, and | still splits
      {"hello\\d+world", {"hello"}},
      {"[abc]def(gh)?", {"def"}},
      {"\xc3\xa4\xc3\xa4\xc3\xa4?", {"\xc3\xa4\xc3\xa4"}},  // a repeat takes the whole letter
      {"ERR_SYS|PME_TURN_OFF|x+_RST", {"ERR_SYS", "PME_TURN_OFF", "_RST"}},
      {"abc|de", {}},       // one alternative holds no literal long enough
      {"x(foo|bar)y", {}},  // nothing outside the group
      {"(?i)foobar", {}},
      {"\\Qfoo.bar\\E", {}},
      {"ab", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RequiredLiterals(c.pattern), c.literals) << c.pattern;
}

TEST(RegexSyntax, BytesOnlyWhereBothReadingsFindTheSameLines) {
  struct Case {
    const char* pattern;
    PatternMode mode;
  };
  const Case cases[] = {
      {"[A-Z]+_RESUME", PatternMode::kBytes},
      {"\\w+\\s\\d", PatternMode::kBytes},
      {"a.b", PatternMode::kUtf8},
      {"[^,]+", PatternMode::kUtf8},
      {"\\W", PatternMode::kUtf8},
      {"\\h", PatternMode::kUtf8},
      {"[[:^alpha:]]", PatternMode::kUtf8},
      {"\\x{e4}", PatternMode::kUtf8},
      {"\xc3\xa4", PatternMode::kUtf8},
      {"\xe4.", PatternMode::kBytes},
      {"\\Q.[^\\E", PatternMode::kBytes},
      {"[.]", PatternMode::kBytes},
  };
  for (const Case& c : cases) EXPECT_EQ(ModeOf(c.pattern), c.mode) << c.pattern;
}

}  // namespace
}  // namespace pellora::regex
