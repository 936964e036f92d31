#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_buf.h"
#include "document/line_list.h"
#include "match/line_hit_test.h"
#include "match/match_options.h"
#include "match/matcher.h"
#include "match/replacement.h"

namespace pellora {

class LineWindow;
class RegexLineTest;

// The line-by-line find of one text, prepared once: the prefix is located by
// the vectorised finder over spans of lines that lie back to back in memory,
// and the exact hit test runs only on the lines that hold it. A document
// keeps the search it ran last, so that a run of finds of the same text (a
// Replace All) prepares nothing per hit. A regular expression is compiled
// once and tried on the span's runs of lines (file_buf_find_regex.cpp).
class FindNextSearch {
 public:
  // Called between spans with the index of the next line to examine.
  using Between = std::function<void(std::int64_t)>;

  // lineEnd: the byte a line feed became when the lines were loaded.
  FindNextSearch(CLStringList& lines, const MatchOptions& match, char lineEnd = '\n');
  ~FindNextSearch();

  bool Matches(const MatchOptions& match, char lineEnd) const {
    return match == m_match && lineEnd == m_lineEnd;
  }
  // Why the regular expression was refused; a search with one finds nothing.
  const std::optional<PatternError>& Error() const { return m_error; }
  // From the line at p (index *line) on. On a hit sets *line, *column and
  // *hitPos; without one *line is the last line examined. kTooComplex leaves
  // *line on the line the matcher gave up on.
  FindStatus Run(POSITION p, std::int64_t* line, int* column, POSITION* hitPos,
                 const Between& between);
  // The bytes of the last hit: a literal's text, a regular expression's match.
  std::size_t HitLength() const { return m_hitLength; }
  // Where a match ends: its bytes, and the line (counted from the one it
  // begins in) and column it ends at when it runs across lines.
  struct Extent {
    std::size_t length = 0;
    std::size_t lastLine = 0;
    std::size_t lastColumn = 0;
  };
  // The replacement for the match that begins at column of the line at p,
  // and where the match ends; kFailed when none begins there or the matcher
  // gave up. A regular expression only.
  ReplaceOutcome ExpandAt(POSITION p, std::size_t column, std::string_view repl, std::string* with,
                          Extent* extent);

 private:
  const char* CollectSpan(POSITION p, std::size_t maxLines);
  std::size_t SearchSpan(const char* base, std::size_t* hitLine);
  std::size_t SearchSpanRegex(const char* base, std::size_t* hitLine);
  // The line ends as a matcher reading a run of lines needs.
  bool EndsLine(std::string_view line) const;
  MatchResult TestRun(const char* base, std::size_t first, std::size_t last);
  MatchResult TestOne(const char* base, std::size_t k);
  static MatchResult Shifted(MatchResult r, std::size_t by);
  // Across Lines: the lines read in windows (file_buf_find_across.cpp).
  FindStatus RunAcross(POSITION p, std::int64_t* line, int* column, POSITION* hitPos,
                       const Between& between);
  ReplaceOutcome ExpandAcross(POSITION p, std::size_t column, std::string_view repl,
                              std::string* with, Extent* extent);
  // repl for the match at whole of the bytes the matcher read last.
  bool Expand(MatchSpan whole, std::string_view repl, std::string* with);
  std::string_view LineOfSpan(const char* base, std::size_t k) const;
  POSITION Continuation(const char* base, std::size_t k) const;
  std::size_t TestLine(std::string_view line);
  std::size_t TestJoined(std::string_view piece, POSITION next);
  void NoteLiteralEnd(std::size_t hit, std::size_t end);

  struct SpanLine {
    POSITION pos;
    std::size_t end;  // offset just behind the line within the span
  };

  CLStringList& m_lines;
  MatchOptions m_match;
  char m_lineEnd;
  LineHitTest m_test;  // the literal text's
  std::vector<SpanLine> m_span;
  std::string m_buffer;
  std::string m_joined;
  std::size_t m_hitLength = 0;
  POSITION m_hitPos;  // the line and column of the last hit
  std::size_t m_hitColumn = 0;
  std::optional<PatternError> m_error;
  std::unique_ptr<RegexLineTest> m_regex;  // null for a literal text
  bool m_tooComplex = false;               // the last span's matcher gave up
  // The replacement last expanded, read once for a run of replacements.
  std::optional<std::string> m_replText;
  Replacement m_replacement;
  std::vector<MatchSpan> m_groups;
  std::unique_ptr<LineWindow> m_window;  // Across Lines only
  std::string m_runCopy;                 // a run of lines with line feeds for line ends
};

}  // namespace pellora
