#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match/finder.h"
#include "match/matcher.h"
#include "match/regex_syntax.h"

namespace re2 {
class RE2;
}

namespace pellora {

// RE2: linear time, and the exact span and groups of a match. It runs the
// patterns Vectorscan refuses, and finds the span of each match Vectorscan
// reports only the end of. Line bounded unless multiline (never_nl: no match
// holds a line feed, whatever the pattern says).
class Re2Matcher final : public Matcher {
 public:
  // Null when RE2 refuses the pattern (back references, lookaround, repeats
  // over 1000, ...) or would read it otherwise than PCRE does.
  static std::shared_ptr<const Re2Matcher> Compile(const MatchOptions& match,
                                                   regex::PatternMode mode);
  ~Re2Matcher() override;

  bool LineBounded() const override { return m_lineBounded; }
  std::size_t Reach() const override { return npos; }
  MatchResult First(const char* buf, std::size_t n, std::size_t from, MatchEdges edges,
                    MatchScratch* scratch) const override;
  bool Groups(const char* buf, std::size_t n, MatchSpan whole, MatchEdges edges,
              std::vector<MatchSpan>* groups, MatchScratch* scratch) const override;
  int GroupNumber(std::string_view name) const override;
  int GroupCount() const override { return m_groupCount; }

  // The first match that begins at or after from and ends by to, the rest
  // of buf[0..n) read as context (a line feed at to, a word before from).
  MatchResult FirstWithin(const char* buf, std::size_t n, std::size_t from, std::size_t to) const;

 private:
  Re2Matcher(std::unique_ptr<re2::RE2> re, std::unique_ptr<re2::RE2> wordEnd, bool lineBounded,
             std::shared_ptr<const Matcher> aroundInvalid, bool characters);
  MatchResult FirstFrom(const char* buf, std::size_t n, std::size_t from, std::size_t to) const;
  MatchResult FirstOnLiteralLines(const char* buf, std::size_t n, std::size_t from) const;
  // The bytes RE2 cannot read a word's edge in.
  bool NeedsBacktracking(const char* buf, std::size_t n, std::size_t from, std::size_t to) const;
  MatchResult Search(const re2::RE2& re, const char* buf, std::size_t n, std::size_t from,
                     std::size_t to, bool anchored) const;

  std::unique_ptr<re2::RE2> m_re;
  // Whole words: the pattern with the boundary after it, tried where the
  // search starts (m_re, matching the byte before too, cannot begin there).
  std::unique_ptr<re2::RE2> m_wordEnd;
  bool m_lineBounded;
  int m_groupCount = 0;
  // Whole words read as UTF-8: next to a byte that is not UTF-8 the edge
  // classes match nothing in RE2, though such a byte is no word character;
  // PCRE2's lookaround reads those lines.
  std::shared_ptr<const Matcher> m_aroundInvalid;
  bool m_characters;  // the pattern is text (not bytes): matches begin at characters
  // Every match holds one of these within its line (apart from case when
  // case does not matter): only lines holding one are read.
  std::vector<Finder> m_literals;
};

}  // namespace pellora
