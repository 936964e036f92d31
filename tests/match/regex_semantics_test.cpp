// What a regular expression means, whichever engine runs it: each case on
// every engine that accepts the pattern.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/regex_vectorscan.h"
#include "regex_engines.h"

namespace pellora {
namespace {

using test::AllEngines;
using test::EngineName;
using test::Regex;

// One search and its answer. The name goes into the trace, so a failure can be traced to its row.
struct Case {
  const char* what;
  MatchOptions match;
  std::string text;
  // Where the search starts, not where the text starts: the bytes before it still count as
  // context. With \bb in "ab b" from 1, the b at 1 has a word character before it, so the match is
  // at 3.
  std::size_t from;
  // A half-open range of byte offsets from the start of text, not of the line; nullopt means that
  // no match may be found.
  std::optional<MatchSpan> expected;
};

// Offsets count bytes, so a two-byte letter moves what follows by two: in "x \xc3\x84 y" the
// letter is 2 to 4. Some literals are split after a hex escape because the escape takes every hex
// digit that follows, and a letter such as b, c, e or f would become part of it. A new row that
// RE2 or Vectorscan refuses also changes the counts checked at the end of EveryEngineAgrees.
const std::vector<Case> kCases = {
    // Folding: Unicode simple case folding for UTF-8, bytes otherwise.
    {"A-umlaut folds", Regex("\xc3\xa4", false), "x \xc3\x84 y", 0, MatchSpan{2, 4}},
    {"sigma folds to final sigma", Regex("\xce\xa3", false), "o\xcf\x82", 0, MatchSpan{1, 3}},
    {"final sigma folds to capital", Regex("\xcf\x82", false), "\xce\xa3", 0, MatchSpan{0, 2}},
    {"folding is simple",
     Regex("stra\xc3\x9f"
           "e",
           false),
     "STRASSE", 0, std::nullopt},
    {"case kept", Regex("\xc3\xa4", true), "\xc3\x84", 0, std::nullopt},
    // The literal every match needs is looked for apart from case too.
    {"a folded literal on a later line", Regex("[A-Z]+_resume", false), "one\nX_RESUME\n", 0,
     MatchSpan{4, 12}},
    {"a folded literal per alternative", Regex("err_sys|link_req", false), "a\nLINK_REQ\n", 0,
     MatchSpan{2, 10}},
    {"long s folds to s as UTF-8 reads it", Regex("x.\\w*_stop", false), "x-a_\xc5\xbftop\n", 0,
     MatchSpan{0, 9}},
    {"Latin-1 byte is no UTF-8 letter", Regex("\xc3\xa4", false), "\xe4 \xc4", 0, std::nullopt},
    {"raw byte pattern", Regex("\xe4+", true), "a\xe4\xe4", 0, MatchSpan{1, 3}},
    {"raw bytes in alternatives", Regex("\xa9\xa9|\xa9"), "\xa9\xa9\xa9", 0, MatchSpan{0, 2}},
    {"word class stays ASCII", Regex("\\w+"),
     "\xc3\xa4"
     "b",
     0, MatchSpan{2, 3}},
    {"invalid UTF-8 around a letter", Regex("\xc3\xa4", false), "\xff\xc3\x84\xc3", 0,
     MatchSpan{1, 3}},
    {"-w next to a byte that is not UTF-8", Regex(".", true, true), "\xb9?", 0, MatchSpan{1, 2}},
    // \s and \v as PCRE reads them, in a class or not.
    {"\\s holds the vertical tab", Regex("a\\sb"),
     "a\x0b"
     "b",
     0, MatchSpan{0, 3}},
    {"[\\s] holds it too", Regex("a[\\s]b"),
     "a\x0b"
     "b",
     0, MatchSpan{0, 3}},
    {"\\S stops at it", Regex("\\S+"),
     "ab\x0b"
     "c",
     0, MatchSpan{0, 2}},
    {"[^\\S] finds it", Regex("[^\\S]"),
     "ab\x0b"
     "c",
     0, MatchSpan{2, 3}},
    {"\\v is vertical space", Regex("a\\vb"),
     "a\f"
     "b",
     0, MatchSpan{0, 3}},
    {"\\V is not", Regex("a\\V"), "a\fab", 0, MatchSpan{2, 4}},
    {"\\h is horizontal space", Regex("a\\h+b"), "a\xc2\xa0\t b", 0, MatchSpan{0, 6}},
    {"\\H is not", Regex("[\\H]+"), "\t\xc3\xa0x ", 0, MatchSpan{1, 4}},
    // Parts of a UTF-8 letter are no space nor line end.
    {"no \\h inside a letter", Regex("\\h"), "\xc3\xa0", 0, std::nullopt},
    {"no \\v inside a letter", Regex("\\v"), "\xc3\x85", 0, std::nullopt},
    {"negated POSIX class reads letters", Regex("[[:^alpha:]]+"), "\xc3\xa0", 0, MatchSpan{0, 2}},
    // Vectorscan 5.4.9 with AVX-512 misses this one.
    {"a hit deep in a line", Regex("x\\d"), std::string(100, 'c') + "x1", 0, MatchSpan{100, 102}},
    // Line ends: $ before a line feed only, never across one.
    {"CR before LF is a byte", Regex("a$"), "a\r\nb", 0, std::nullopt},
    {"CR matched before $", Regex("a\\r$"), "a\r\nb", 0, MatchSpan{0, 2}},
    {"last line without LF", Regex("b$"), "a\nb", 0, MatchSpan{2, 3}},
    {"^ at a line start", Regex("^b"), "ab\nb", 0, MatchSpan{3, 4}},
    {"\\s stops at LF", Regex("a\\s+b"), "a \n b", 0, std::nullopt},
    {"negated class stops at LF", Regex("a[^x]*b"), "a\nb", 0, std::nullopt},
    {"\\W stops at LF", Regex("a\\Wb"), "a\nb", 0, std::nullopt},
    {"\\D stops at LF", Regex("a\\Db"), "a\nb", 0, std::nullopt},
    {"\\n names no match", Regex("a\\nb"), "a\nb", 0, std::nullopt},
    {"a later line still matches", Regex("a\\s*b|c"), "a\nb c", 0, MatchSpan{4, 5}},
    // Across lines.
    {"multiline \\n", Regex("a\\nb", true, false, true), "xa\nb", 0, MatchSpan{1, 4}},
    {"multiline [\\s\\S]", Regex("a[\\s\\S]+b", true, false, true), "a\n\nb", 0, MatchSpan{0, 4}},
    {"multiline dot stops", Regex("a.b", true, false, true), "a\nb", 0, std::nullopt},
    {"multiline (?s) dot", Regex("(?s)a.b", true, false, true), "a\nb", 0, MatchSpan{0, 3}},
    {"multiline $ at a line end", Regex("a$\\n^b", true, false, true), "a\nb", 0, MatchSpan{0, 3}},
    // Empty matches, and where a line ends.
    {"empty line", Regex("a*"), "", 0, MatchSpan{0, 0}},
    {"empty match at line start", Regex("a*"), "xa\n", 0, MatchSpan{0, 0}},
    {"empty match at a line end", Regex("a*"), "x\n", 1, MatchSpan{1, 1}},
    {"nothing after the last LF", Regex("a*"), "x\n", 2, std::nullopt},
    {"^$ on an empty line", Regex("^$"), "a\n\nb", 0, MatchSpan{2, 2}},
    {"an empty match never splits a letter", Regex("x*"), "\xc3\xa4", 1, MatchSpan{2, 2}},
    {"nor does \\B", Regex("\\B"), "a\xc3\xa4", 0, MatchSpan{3, 3}},
    {"bytes that are not UTF-8 are no letter", Regex("x*"), "\xa4\xa4", 1, MatchSpan{1, 1}},
    // from > 0: the bytes before it are context.
    {"\\b sees before from", Regex("\\bb"), "ab b", 1, MatchSpan{3, 4}},
    {"^ sees before from", Regex("^b"), "abb", 1, std::nullopt},
    {"lookbehind sees before from", Regex("(?<=a)b"), "ab", 1, MatchSpan{1, 2}},
    {"lookbehind stops at the line", Regex("(?<=a\\n)b"), "a\nb", 0, std::nullopt},
    // What reads past a line's end must not see the next line.
    {"negative lookahead stops at the line", Regex("a(?!\\s*b)"), "a\nb", 0, MatchSpan{0, 1}},
    {"atomic group stops at the line", Regex("(?>[^z]*)$"), "ab\nz", 0, MatchSpan{0, 2}},
    {"\\R stops at the line", Regex("a\\R$"), "a\r\nb", 0, MatchSpan{0, 2}},
    {"\\A is a line's start", Regex("\\Ab"), "a\nb", 0, MatchSpan{2, 3}},
    // Whole words as grep -w.
    {"-w skips a longer word", Regex("foo", true, true), "foobar foo", 0, MatchSpan{7, 10}},
    {"-w tries a shorter match", Regex("fo+", true, true), "fooo_ foo", 0, MatchSpan{6, 9}},
    {"-w punctuation pattern", Regex("-+", true, true), "a-- --", 0, MatchSpan{2, 3}},
    {"-w sees before from", Regex("b", true, true), "ab b", 1, MatchSpan{3, 4}},
    {"-w after a non-word byte", Regex("b", true, true), "a b", 1, MatchSpan{2, 3}},
    {"-w at line edges", Regex("b", true, true), "x\nb\n", 0, MatchSpan{2, 3}},
};

TEST(RegexSemantics, EveryEngineAgrees) {
  // How many cases each engine accepted. A refused pattern is skipped without a failure, so
  // without these counts an engine that refused everything would pass.
  std::map<RegexEngine, std::size_t> ran;
  for (const Case& c : kCases) {
    for (RegexEngine engine : AllEngines()) {
      const CompiledMatcher compiled = CompileRegexWith(c.match, MatchFlavor::kLine, engine);
      if (!compiled.matcher) continue;
      ++ran[engine];
      SCOPED_TRACE(std::string(c.what) + " on " + EngineName(engine));
      // No scratch is handed over, so the matcher has to do without one from the caller;
      // GroupsNumberedAndNamed covers a search with its own scratch.
      const MatchResult result =
          compiled.matcher->First(c.text.data(), c.text.size(), c.from, {}, nullptr);
      // Checked apart from Found(), since a search that gave up would otherwise pass for the miss
      // that a nullopt case expects.
      EXPECT_NE(result.status, MatchResult::Status::kTooComplex);
      EXPECT_EQ(result.Found(), c.expected.has_value());
      // The spans are compared only when both exist; the check above has already reported a match
      // on one side alone.
      if (c.expected && result.Found()) {
        EXPECT_EQ(result.span, *c.expected);
      }
    }
  }
  // Only the lookaround, the atomic group, \R, \A and raw bytes beyond ASCII
  // are beyond the linear engines, and Vectorscan refuses a ^ in the middle
  // of a pattern.
  EXPECT_EQ(ran[RegexEngine::kPcre2], kCases.size());
  // The eight are the two lookbehinds, the negative lookahead, the atomic group, \R, \A and the
  // two patterns of raw bytes, \xe4+ and \xa9\xa9|\xa9.
  EXPECT_EQ(ran[RegexEngine::kRe2], kCases.size() - 8);
  // The ninth is a$\n^b. Where Vectorscan cannot be used, no case has counted for it, and the
  // map's operator[] then gives 0.
  EXPECT_EQ(ran[RegexEngine::kVectorscan], VectorscanUsable() ? kCases.size() - 9 : 0);
}

// A line after the first that begins with a byte that is not UTF-8 still
// holds an empty match at its start, as when it is read alone.
TEST(RegexSemantics, AnEmptyMatchBeforeAByteThatIsNotUtf8StartsALaterLine) {
  // Each pattern can match nothing after ^, so the line's start has to match whatever the engine
  // makes of the stray byte. The last one has a lookahead, which the linear engines refuse; it
  // holds here because the text has a small b but no capital B.
  for (const char* pattern : {"^\\D?", "^\\S?", "^\\W?", "^(?:\\D|q)?(?!B)"}) {
    for (RegexEngine engine : AllEngines()) {
      const CompiledMatcher compiled = CompileRegexWith(Regex(pattern), MatchFlavor::kLine, engine);
      if (!compiled.matcher) continue;
      SCOPED_TRACE(std::string(pattern) + " on " + EngineName(engine));
      // The literal is split so that the C is not read as a third digit of the hex escape. The
      // second line begins at 2 with \xe2, a lead byte with no continuation after it.
      const std::string text =
          "x\n\xe2"
          "Cb\n";
      const MatchResult result = compiled.matcher->First(text.data(), text.size(), 2, {}, nullptr);
      ASSERT_TRUE(result.Found());
      // Only the start is fixed: whether the optional part takes the stray byte or stays empty is
      // left open.
      EXPECT_EQ(result.span.begin, 2u);
    }
  }
}

// The pattern a+ could not cross a line feed in either mode, so the answer has to come from the
// multiline option and not from the pattern.
TEST(RegexSemantics, LineBoundedUnlessMultiline) {
  for (RegexEngine engine : AllEngines()) {
    for (bool multiline : {false, true}) {
      const auto compiled =
          CompileRegexWith(Regex("a+", true, false, multiline), MatchFlavor::kFileScan, engine);
      if (!compiled.matcher) continue;
      SCOPED_TRACE(EngineName(engine));
      EXPECT_EQ(compiled.matcher->LineBounded(), !multiline);
      // The same in both modes: a+ has no longest match, and being bound to a line does not put a
      // limit on it.
      EXPECT_EQ(compiled.matcher->Reach(), Matcher::npos);
    }
  }
}

// The match stands on the second line, and its spans still count from the start of the text: "me"
// is 6 to 8, the @ is at 8 and "host" is 9 to 13.
TEST(RegexSemantics, GroupsNumberedAndNamed) {
  const std::string text = "x\nsay me@host now";
  for (RegexEngine engine : AllEngines()) {
    const auto compiled =
        CompileRegexWith(Regex("(\\w+)@(?<host>\\w+)(z)?"), MatchFlavor::kLine, engine);
    if (!compiled.matcher) continue;
    SCOPED_TRACE(EngineName(engine));
    const Matcher& matcher = *compiled.matcher;
    // One scratch serves the search and then the groups of the match it found.
    auto scratch = matcher.NewScratch();
    const MatchResult found = matcher.First(text.data(), text.size(), 0, {}, scratch.get());
    ASSERT_TRUE(found.Found());
    EXPECT_EQ(found.span, (MatchSpan{6, 13}));
    std::vector<MatchSpan> groups;
    // Groups is given the span that First returned and works out the groups inside it, so the two
    // calls need the same text.
    ASSERT_TRUE(matcher.Groups(text.data(), text.size(), found.span, {}, &groups, scratch.get()));
    // Entry 0 is the whole match, and the groups follow by number. The optional (z) took no part,
    // as a blank follows "host"; it keeps its place with npos at both ends, so later numbers would
    // not shift.
    const std::vector<MatchSpan> expected = {
        {6, 13}, {6, 8}, {9, 13}, {Matcher::npos, Matcher::npos}};
    EXPECT_EQ(groups, expected);
    // Entry 0 is not counted, so the list above is one longer than this.
    EXPECT_EQ(matcher.GroupCount(), 3);
    // A named group is numbered along with the plain ones, by its opening parenthesis; a name the
    // pattern lacks gives -1.
    EXPECT_EQ(matcher.GroupNumber("host"), 2);
    EXPECT_EQ(matcher.GroupNumber("nope"), -1);
  }
}

// An engine may wrap the pattern to test for whole words, but no group added for that may show: b
// stays group 1 and the count stays 1.
TEST(RegexSemantics, GroupsOfAWholeWordMatchAreThePatternsOwn) {
  const std::string text = "(ab)";
  for (RegexEngine engine : AllEngines()) {
    const auto compiled = CompileRegexWith(Regex("a(b)", true, true), MatchFlavor::kLine, engine);
    if (!compiled.matcher) continue;
    SCOPED_TRACE(EngineName(engine));
    std::vector<MatchSpan> groups;
    // The span is given by hand, with no search before it. In "(ab)" the word is 1 to 3, between
    // parentheses that are not word characters, and its b is 2 to 3.
    ASSERT_TRUE(compiled.matcher->Groups(text.data(), text.size(), {1, 3}, {}, &groups, nullptr));
    const std::vector<MatchSpan> expected = {{1, 3}, {2, 3}};
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(compiled.matcher->GroupCount(), 1);
  }
}

}  // namespace
}  // namespace pellora
