#include "document/find_next_search.h"
#include "document/regex_line_test.h"

namespace pellora {

// A pattern has no prefix to look for across the span: the matcher tries
// each line. Handing it a run of lines at once, which a pattern that never
// spans a line feed would allow, measured slower than this with the
// engines of today.
std::size_t FindNextSearch::SearchSpanRegex(const char* base, std::size_t* hitLine) {
  for (std::size_t k = 0; k < m_span.size(); ++k) {
    const POSITION next = Continuation(base, k);
    const MatchResult r =
        m_regex->Find(LineOfSpan(base, k), next ? m_lines.GetAt(next) : std::string_view());
    if (r.status == MatchResult::Status::kNone) continue;
    *hitLine = k;
    if (r.status == MatchResult::Status::kTooComplex) {
      m_tooComplex = true;
      return std::string_view::npos;
    }
    m_hitLength = r.span.end - r.span.begin;
    return r.span.begin;
  }
  return std::string_view::npos;
}

ReplaceOutcome FindNextSearch::ExpandAt(POSITION p, std::size_t column, std::string_view repl,
                                        std::string* with, Extent* extent) {
  if (!m_regex) return ReplaceOutcome::kFailed;
  if (m_window) return ExpandAcross(p, column, repl, with, extent);
  const std::string_view line = m_lines.GetAt(p);
  const POSITION next = ContinuesOnNext(line) ? m_lines.Next(p) : POSITION{};
  const std::string_view rest = next ? m_lines.GetAt(next) : std::string_view();
  MatchSpan span;
  // The find just ran on this line: its groups are asked for at once, which
  // also says whether the match still begins there. Else it is found again.
  m_regex->Read(line, rest);
  m_groups.clear();
  if (p == m_hitPos && column == m_hitColumn &&
      m_regex->Groups({column, column + m_hitLength}, &m_groups) && m_groups[0].begin == column) {
    span = m_groups[0];
  } else {
    const MatchResult r = m_regex->Find(line, rest, column);
    if (!r.Found() || r.span.begin != column) return ReplaceOutcome::kFailed;
    span = r.span;
    m_groups.clear();
  }
  if (!Expand(span, repl, with)) return ReplaceOutcome::kFailed;
  // A match that runs from a piece into the next line is replaced as one.
  *extent = {span.end - span.begin, 0, 0};
  return ReplaceOutcome::kReplaced;
}

bool FindNextSearch::Expand(MatchSpan whole, std::string_view repl, std::string* with) {
  if (!m_replText || *m_replText != repl) {
    std::optional<PatternError> error;
    m_replacement = Replacement::Parse(repl, m_regex->GetMatcher(), &error);
    m_replText.reset();
    if (error) return false;
    m_replText = std::string(repl);
  }
  if (m_replacement.UsesGroups() && m_groups.empty() && !m_regex->Groups(whole, &m_groups))
    return false;
  m_replacement.Expand(m_regex->Text(), m_groups, with);
  return true;
}

}  // namespace pellora
