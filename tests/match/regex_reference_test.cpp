// Every engine against a slow reference (std::regex, one line at a time) on
// generated text: every match in turn, each search starting where the last
// one ended, so later searches start inside a line.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "match/regex_syntax.h"
#include "match/regex_text.h"
#include "regex_engines.h"

namespace pellora {
namespace {

using test::AllEngines;
using test::EngineName;

struct Hit {
  std::size_t begin, end;
  bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
  return out << "[" << hit.begin << "," << hit.end << ")";
}

// Lines of words, blanks, punctuation, CR before some line feeds and UTF-8
// letters, with or without bytes that are not UTF-8; the last line has no
// line feed.
std::string GeneratedText(bool validUtf8) {
  std::vector<std::string> pieces = {"foo", "bar", "Foo_1",  "BAR_2", "fooo",     "aa", "aaa",
                                     " ",   " ",   "\t",     ",",     "x",        "42", "_",
                                     "ä",   "Ä",   "foobar", "σοφία", "\xce\xa3", "-"};
  if (!validUtf8) pieces.insert(pieces.end(), {"\xff", "\xe4", "\xc3"});
  std::mt19937 random(7);
  std::string text;
  for (int line = 0; line < 300; ++line) {
    const int count = static_cast<int>(random() % 9);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    if (random() % 7 == 0) text += '\r';
    text += '\n';
  }
  return text + "foo bar";
}

// A pattern of text (not of raw bytes) never begins a match inside a UTF-8
// character; in these texts only a character's tail has bytes 0x80-0xBF.
std::vector<Hit> ReferenceHits(const std::string& text, const std::string& pattern, bool matchCase,
                               bool wholeWord, bool characters) {
  auto flags = std::regex::ECMAScript;
  if (!matchCase) flags |= std::regex::icase;
  // Whole words: no word character before the start (checked below) nor
  // after the end (a lookahead, which backtracks into the pattern).
  const std::regex re(wholeWord ? "(?:" + pattern + ")(?!\\w)" : pattern, flags);
  std::vector<Hit> hits;
  std::size_t lineBegin = 0;
  while (lineBegin <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineBegin);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    const std::string line = text.substr(lineBegin, lineEnd - lineBegin);
    for (std::size_t pos = 0; pos <= line.size();) {
      std::smatch m;
      bool found = false;
      for (std::size_t s = pos; s <= line.size() && !found; ++s) {
        if (characters && s < line.size() && (line[s] & 0xC0) == 0x80) continue;
        if (wholeWord && s > 0 &&
            (std::isalnum(static_cast<unsigned char>(line[s - 1])) || line[s - 1] == '_'))
          continue;
        auto mf = std::regex_constants::match_continuous;
        if (s > 0) mf |= std::regex_constants::match_prev_avail;
        found = std::regex_search(line.cbegin() + static_cast<long>(s), line.cend(), m, re, mf);
        if (found) {
          hits.push_back({lineBegin + s, lineBegin + s + static_cast<std::size_t>(m.length(0))});
        }
      }
      if (!found) break;
      pos = hits.back().end - lineBegin + (hits.back().end == hits.back().begin ? 1 : 0);
    }
    lineBegin = lineEnd + 1;
  }
  return hits;
}

std::vector<Hit> EngineHits(const Matcher& matcher, const std::string& text) {
  std::vector<Hit> hits;
  auto scratch = matcher.NewScratch();
  for (std::size_t from = 0; from <= text.size();) {
    const MatchResult result = matcher.First(text.data(), text.size(), from, {}, scratch.get());
    EXPECT_NE(result.status, MatchResult::Status::kTooComplex);
    if (!result.Found()) break;
    hits.push_back({result.span.begin, result.span.end});
    from = result.span.end + (result.span.end == result.span.begin ? 1 : 0);
  }
  return hits;
}

struct Case {
  std::string pattern;
  std::string reference;  // the same in std::regex's syntax, when it differs
  bool matchCase = true;
  bool wholeWord = false;
};

void CheckEngines(const Case& c, const std::string& text) {
  const auto expected = ReferenceHits(text, c.reference.empty() ? c.pattern : c.reference,
                                      c.matchCase, c.wholeWord, regex::IsUtf8(c.pattern));
  for (RegexEngine engine : AllEngines()) {
    const MatchOptions match = test::Regex(c.pattern, c.matchCase, c.wholeWord);
    const CompiledMatcher compiled = CompileRegexWith(match, MatchFlavor::kFileScan, engine);
    if (!compiled.matcher) continue;
    SCOPED_TRACE(c.pattern + " on " + EngineName(engine));
    EXPECT_TRUE(compiled.matcher->LineBounded());
    EXPECT_EQ(EngineHits(*compiled.matcher, text), expected);
  }
}

const std::vector<Case> kCases = {
    {"foo", ""},
    {"[A-Z]+_\\d", "[A-Z]+_[0-9]"},
    {"\\bbar\\b", ""},
    {"^foo", ""},
    {"bar$", ""},
    {"^$", ""},
    {"\\r$", ""},
    {"o*", ""},
    {"a{2,3}", ""},
    {"(foo|bar)+", ""},
    {"[^,]+", ""},
    {".+", "[\\s\\S]+"},
    {"\\s+\\w", "[ \\t\\r]+\\w"},
    {"\\W+\\w", ""},
    {"\\D+\\d", ""},
    {"\\xff.", "\\xff[\\s\\S]"},
    {"\xc3\xa4|\xc3\x84", ""},
    {"FOO", "", false},
    {"[a-z]+_[0-9]", "", false},
    {"foo", "", true, true},
    {"\\w+", "", true, true},
    {"o+", "", true, true},
    {"_\\d", "", true, true},
    {"a+|aa", "", false, true},
};

// The reference reads bytes: a pattern that reads UTF-8 characters (.,
// [^..]) finds the same only in valid UTF-8 and where it repeats.
TEST(RegexReference, EveryEngineFindsWhatTheReferenceFinds) {
  const std::string valid = GeneratedText(true);
  const std::string mixed = GeneratedText(false);
  for (const Case& c : kCases) {
    const bool bytes = regex::ModeOf(c.pattern) == regex::PatternMode::kBytes;
    for (const std::string* text : {&valid, &mixed}) {
      if (text == &mixed && !bytes) continue;
      CheckEngines(c, *text);
    }
  }
}

}  // namespace
}  // namespace pellora
