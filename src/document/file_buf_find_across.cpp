#include "document/find_next_search.h"
#include "document/line_window.h"
#include "document/regex_line_test.h"

namespace pellora {

// The lines are read in windows of LineWindow::kBytes. A match that begins
// in a window's first half is read with at least half a window after it,
// and so is reported; one further on is looked for again from its line, so
// every match may run over half a window (512 KiB) of text after its start
// before the window cuts it. The hit is the line's where the match begins.
FindStatus FindNextSearch::RunAcross(POSITION p, std::int64_t* line, int* column, POSITION* hitPos,
                                     const Between& between) {
  const std::size_t half = LineWindow::kBytes / 2;
  std::int64_t index = *line;
  while (p) {
    m_window->Fill(m_lines, p, *m_regex);
    const std::vector<LineWindow::Line>& lines = m_window->Lines();
    const MatchResult r = m_regex->FindIn(m_window->Text(), 0);
    if (r.status == MatchResult::Status::kTooComplex) {
      *line = index;
      return FindStatus::kTooComplex;
    }
    if (r.Found() && (r.span.begin < half || m_window->AtEnd())) {
      const std::size_t k = m_window->LineAt(r.span.begin);
      *line = index + static_cast<std::int64_t>(k);
      *column = static_cast<int>(r.span.begin - lines[k].begin);
      *hitPos = lines[k].pos;
      m_hitLength = r.span.end - r.span.begin;
      return FindStatus::kFound;
    }
    if (m_window->AtEnd()) break;
    std::size_t k = m_window->LineAt(r.Found() ? r.span.begin : half);
    k = std::max<std::size_t>(k, 1);
    index += static_cast<std::int64_t>(k);
    p = lines[k].pos;
    between(index);
  }
  *line = index + static_cast<std::int64_t>(m_window->Lines().size()) - 1;
  return FindStatus::kNone;
}

ReplaceOutcome FindNextSearch::ExpandAcross(POSITION p, std::size_t column, std::string_view repl,
                                            std::string* with, Extent* extent) {
  m_window->Fill(m_lines, p, *m_regex);
  const MatchResult r = m_regex->FindIn(m_window->Text(), column);
  m_groups.clear();
  if (!r.Found() || r.span.begin != column || !Expand(r.span, repl, with))
    return ReplaceOutcome::kFailed;
  const std::size_t last = m_window->LineAt(r.span.end);
  *extent = {r.span.end - r.span.begin, last, r.span.end - m_window->Lines()[last].begin};
  return ReplaceOutcome::kReplaced;
}

}  // namespace pellora
