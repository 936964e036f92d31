#include "document/find_next_search.h"
#include "document/regex_line_test.h"

namespace pellora {

// A pattern has no prefix to look for across the span: the matcher tries
// each line, which for a linear-time engine costs little more than the
// engine over the same bytes.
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
  const MatchResult r =
      m_regex->Find(line, next ? m_lines.GetAt(next) : std::string_view(), column);
  if (!r.Found() || r.span.begin != column || !Expand(r.span, repl, with))
    return ReplaceOutcome::kFailed;
  // A match that runs from a piece into the next line is replaced as one.
  *extent = {r.span.end - r.span.begin, 0, 0};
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
  m_groups.clear();
  if (m_replacement.UsesGroups() && !m_regex->Groups(whole, &m_groups)) return false;
  m_replacement.Expand(m_regex->Text(), m_groups, with);
  return true;
}

}  // namespace pellora
