#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match/matcher.h"

namespace pellora {

// A regular expression tried on one document line at a time, bytes as they
// stand. The line's end is not the line's text: a match sees the line
// without its line feed (or the blank a tab expansion made of it), so "$"
// and "\s$" read as in an editor. A piece of a long line is read with the
// next line, and a match must begin in the piece.
class RegexLineTest {
 public:
  // lineEnd: the byte a line feed became when the document was loaded.
  RegexLineTest(std::shared_ptr<const Matcher> matcher, char lineEnd);

  const Matcher& GetMatcher() const { return *m_matcher; }
  // Takes line (and rest) as Find reads them, for Groups.
  void Read(std::string_view line, std::string_view rest);
  // The first match beginning at or after from in line (read on into rest
  // when line is a piece; rest empty otherwise).
  MatchResult Find(std::string_view line, std::string_view rest, std::size_t from = 0);
  // The first match at or after from in text, which stays where it is
  // while the groups are asked for.
  MatchResult FindIn(std::string_view text, std::size_t from);
  // The groups of the match Find or FindIn returned last.
  bool Groups(MatchSpan whole, std::vector<MatchSpan>* groups);
  // The bytes the last Find read, which the groups' spans index.
  const char* Text() const { return m_text.data(); }
  // The line ends in a line feed, or the byte one became.
  bool HasLineEnd(std::string_view line) const {
    return !line.empty() && (line.back() == '\n' || line.back() == m_lineEnd);
  }
  // The line as a match reads it.
  std::string_view Body(std::string_view line) const;

 private:
  std::shared_ptr<const Matcher> m_matcher;
  std::unique_ptr<MatchScratch> m_scratch;
  char m_lineEnd;
  std::string m_joined;  // a piece and the next line, kept for its room
  std::string_view m_text;
};

}  // namespace pellora
