#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_buf.h"
#include "document/line_list.h"
#include "match/line_hit_test.h"
#include "match/match_options.h"

namespace pellora {

// The line-by-line find of one text, prepared once: the prefix is located by
// the vectorised finder over spans of lines that lie back to back in memory,
// and the exact hit test runs only on the lines that hold it. A document
// keeps the search it ran last, so that a run of finds of the same text (a
// Replace All) prepares nothing per hit.
class FindNextSearch {
 public:
  // Called between spans with the index of the next line to examine.
  using Between = std::function<void(std::int64_t)>;

  FindNextSearch(CLStringList& lines, const MatchOptions& match);

  bool Matches(const MatchOptions& match) const { return match == m_match; }
  // From the line at p (index *line) on. On a hit sets *line, *column and
  // *hitPos; without one *line is the last line examined.
  bool Run(POSITION p, std::int64_t* line, int* column, POSITION* hitPos, const Between& between);

 private:
  const char* CollectSpan(POSITION p, std::size_t maxLines);
  std::size_t SearchSpan(const char* base, std::size_t* hitLine);
  std::size_t TestLine(std::string_view line);
  std::size_t TestJoined(std::string_view piece, POSITION next);

  struct SpanLine {
    POSITION pos;
    std::size_t end;  // offset just behind the line within the span
  };

  CLStringList& m_lines;
  MatchOptions m_match;
  LineHitTest m_test;
  std::vector<SpanLine> m_span;
  std::string m_buffer;
  std::string m_joined;
};

}  // namespace pellora
