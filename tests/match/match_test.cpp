/*
 * Pins down the literal matching rules step by step: splitting a text with a gap such as ab[3]cd,
 * folding its parts, and testing a line for them. PreparePattern yields the prefix, suffix and gap
 * that HitTest works on, while CheckGap and CheckWholeWord are also tried on their own.
 * MatchAtColumn takes the text as it stands, without gap notation. The tests are mostly tables,
 * and a failing row prints its input.
 */
#include "match/match.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pellora {
namespace {

using namespace std::string_literals;
constexpr std::size_t npos = std::string_view::npos;

// A refused bracket has two outcomes. A bad value, as in ab[0]cd, drops everything from the
// bracket on and leaves the prefix "ab". An escaped, unclosed or overlong bracket leaves the text
// whole, less the first backslash. Only the first pair splits, so ab[3]c[2]d has the suffix
// "c[2]d".
TEST(ParseGapTest, SplitsOrFallsBackToLiteral) {
  struct Case {
    // Strings rather than C pointers, because one row holds NUL bytes that must survive.
    std::string text, prefix, suffix;
    bool hasGap;
    int gap;
  };
  const Case cases[] = {
      {"ab[3]cd", "ab", "cd", true, 3},
      {"ab[1]cd", "ab", "cd", true, 1},
      {"ab[80]cd", "ab", "cd", true, 80},
      {"ab[81]cd", "ab", "", false, 0},          // out of range: the prefix alone
      {"ab[100]cd", "ab[100]cd", "", false, 0},  // four characters: literal
      {"ab[0]cd", "ab", "", false, 0},
      {"ab[]cd", "ab", "", false, 0},
      {"ab[-5]cd", "ab", "", false, 0},
      {"ab[+5]cd", "ab", "cd", true, 5},
      {"ab[ 5]cd", "ab", "cd", true, 5},
      {"ab[\t7]cd", "ab", "cd", true, 7},
      {"ab[5x]cd", "ab", "cd", true, 5},  // digits up to the first non-digit
      {"ab[x5]cd", "ab", "", false, 0},
      {"ab\\[3]cd", "ab[3]cd", "", false, 0},
      {"x\\[1]y\\[2]", "x[1]y\\[2]", "", false, 0},  // only the first backslash goes
      {"ab[", "ab[", "", false, 0},
      {"a]b[3]c", "a]b[3]c", "", false, 0},  // ']' before '['
      {"[5]cd", "", "cd", true, 5},
      {"ab[3]", "ab", "", true, 3},
      {"ab[3]c[2]d", "ab", "c[2]d", true, 3},
      {"a\0b[2]\0c"s, "a\0b"s, "\0c"s, true, 2},  // NUL is an ordinary byte
  };
  for (const Case& c : cases) {
    // p goes in as the whole text and comes out as the prefix. The other outputs start with wrong
    // values, so a result that was never written shows up.
    std::string p = c.text, s = "stale";
    bool hasGap = true;
    int gap = -1;
    ParseGap(p, s, &hasGap, &gap);
    EXPECT_EQ(p, c.prefix) << c.text;
    EXPECT_EQ(hasGap, c.hasGap) << c.text;
    // Without a gap the suffix and the distance carry no meaning, and their values are left open.
    if (c.hasGap) {
      EXPECT_EQ(s, c.suffix) << c.text;
      EXPECT_EQ(gap, c.gap) << c.text;
    }
  }
}

// The second argument is the case-matters flag. Folding here works on single bytes, which is why
// 0xE9 becomes 0xC9.
TEST(PreparePatternTest, FoldsBothPartsUnlessCaseMatters) {
  Pattern folded = PreparePattern("ab[3]c\xe9", false);
  EXPECT_EQ(folded.prefix, "AB");
  EXPECT_EQ(folded.suffix, "C\xc9");
  EXPECT_TRUE(folded.hasGap);
  Pattern exact = PreparePattern("ab[3]c\xe9", true);
  EXPECT_EQ(exact.prefix, "ab");
  EXPECT_EQ(exact.suffix, "c\xe9");
}

// The gap is an upper limit: with 3, zero to three bytes may stand between prefix and suffix, and
// abxxxxcd with four fails. In ababaxc the prefix at 0 ends three bytes before the c, too far for
// a gap of 1, but the overlapping one at 2 ends just one byte before it.
TEST(CheckGapTest, SuffixWithinReachOfSomePrefix) {
  struct Case {
    std::string_view t;
    bool found;
  };
  // 'ab[3]cd'
  const Case cases[] = {
      {"abcd", true},           {"abxcd", true},   {"abxxxcd", true},
      {"abxxxxcd", false},      {"ab   cd", true},  // blanks count as any byte
      {"abxxxxcd ab cd", true},                     // a later prefix has the suffix within reach
      {"xxabzcd", true},  // ends on the last byte: no trailing blank needed
      {"xxabzc", false},        {"cd ab", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckGap(c.t, c.t.find("ab"), "ab", "cd", 3), c.found) << c.t;
  // Occurrences of the prefix may overlap.
  EXPECT_TRUE(CheckGap("ababaxc", 0, "aba", "c", 1));
  // npos means that no prefix was found, and the answer is false even though the text would match
  // from 0.
  EXPECT_FALSE(CheckGap("abcd", npos, "ab", "cd", 3));
}

// The ends of the text count as boundaries, punctuation does not. A rejected occurrence does not
// end the search, so "foobar foo" is accepted for its second word. A pattern that is empty or
// contains a blank is never a word.
TEST(CheckWholeWordTest, OnlyBlanksSeparateWords) {
  struct Case {
    std::string_view t, p;
    bool found;
  };
  const Case cases[] = {
      {"foo", "foo", true},
      {"a foo b", "foo", true},
      {"foo bar", "foo", true},
      {"bar foo", "foo", true},
      {"  foo  ", "foo", true},
      {"foo,", "foo", false},
      {"(foo)", "foo", false},
      {"foobar", "foo", false},
      {"barfoo", "foo", false},
      {"foobar foo", "foo", true},
      {"foo bar", "foo bar", false},
      {"", "", false},
      {"a b", "", false},
      {"", "foo", false},
      {"fo", "foo", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckWholeWord(c.t, c.p), c.found) << c.t << '|' << c.p;
}

TEST(HitTestTest, ReportsTheFirstPrefixOccurrence) {
  // The position is that of the first prefix, not of the one that qualifies: the whole word stands
  // at 7, yet the result is 0.
  EXPECT_EQ(HitTest("foobar foo", PreparePattern("foo", true), true), 0u);
  EXPECT_EQ(HitTest("foobar", PreparePattern("foo", true), true), npos);
  EXPECT_EQ(HitTest("xxabzcd ", PreparePattern("ab[3]cd", true), false), 2u);
  // Four bytes lie between the parts, one more than the gap allows.
  EXPECT_EQ(HitTest("xxabzzzzcd", PreparePattern("ab[3]cd", true), false), npos);
  // Whole word compares the prefix alone.
  EXPECT_EQ(HitTest("a foo b", PreparePattern("foo[3]bar", true), true), 2u);
  // An out-of-range gap finds every prefix.
  EXPECT_EQ(HitTest("xab", PreparePattern("ab[90]cd", true), false), 1u);
  // An empty text is everywhere, but never a whole word.
  EXPECT_EQ(HitTest("", PreparePattern("", true), false), 0u);
  EXPECT_EQ(HitTest("abc", PreparePattern("", true), true), npos);
}

TEST(MatchAtColumnTest, TextStandsAtTheColumn) {
  struct Case {
    std::string_view line, text;
    bool matchCase;
    // Counted from 1; zero and negative values search the whole line. At a fixed column the
    // whole-word test sees only the cut-out candidate, so the D in 1234ABCD does not spoil the
    // match, whereas in a search of the whole line the x in "xabc y" does.
    int column;
    bool wholeWord, found;
  };
  const Case cases[] = {
      {"1234ABC rest", "ABC", true, 5, false, true}, {"123ABC rest", "ABC", true, 5, false, false},
      {"abc", "ABC", false, 5, false, false},   // the line is too short
      {"xx ABC", "ABC", true, 0, false, true},  // column 0: anywhere
      {"xx ABC", "ABC", true, -1, false, true},      {"1234abc", "ABC", true, 5, false, false},
      {"1234abc", "ABC", false, 5, false, true},     {"1234abc", "abc", false, 5, false, true},
      {"x abc y", "ABC", false, 0, true, true},      {"xabc y", "abc", true, 0, true, false},
      {"1234ABCD", "ABC", true, 5, true, true},  // the candidate is cut to the text's length
      {"a [1]b", "[1]", true, 3, false, true},   // no gap notation here
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchAtColumn(c.line, {std::string(c.text), c.matchCase, c.wholeWord}, c.column),
              c.found)
        << c.line << '|' << c.text << '|' << c.column;
}

TEST(ByteMapTest, BlanksControlsThenFolds) {
  // The first flag turns control bytes into blanks, the second folds case.
  ByteMap blank = ByteMap::Make(true, false);
  ByteMap fold = ByteMap::Make(false, true);
  ByteMap both = ByteMap::Make(true, true);
  EXPECT_EQ(blank('\0'), ' ');
  EXPECT_EQ(blank('\x1f'), ' ');
  EXPECT_EQ(blank('a'), 'a');
  // Blanking covers the bytes below 0x20, so 0x7F stays itself.
  EXPECT_EQ(blank('\x7f'), '\x7f');
  EXPECT_EQ(fold('\t'), '\t');
  EXPECT_EQ(fold('a'), 'A');
  EXPECT_EQ(fold('\xe9'), '\xc9');
  EXPECT_EQ(both('\n'), ' ');
  EXPECT_EQ(both('z'), 'Z');
}

}  // namespace
}  // namespace pellora
