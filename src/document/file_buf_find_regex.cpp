#include "document/find_next_search.h"
#include "document/regex_line_test.h"

namespace pellora {

// A pattern that never spans a line feed reads each run of lines that lie
// back to back, each with its line end, in one call of the matcher, which
// then costs what the engine costs over the same bytes (a call per line
// measured several times slower); lines without a line end (pasted ones)
// and the pieces of a long line are tried one at a time.
std::size_t FindNextSearch::SearchSpanRegex(const char* base, std::size_t* hitLine) {
  bool runs = m_regex->GetMatcher().LineBounded();
  for (std::size_t k = 0; k < m_span.size();) {
    std::size_t last = k;
    while (runs && last + 1 < m_span.size() && EndsLine(LineOfSpan(base, last))) ++last;
    // A piece of a long line is read alone with the line it goes on in.
    if (last > k && ContinuesOnNext(LineOfSpan(base, last))) --last;
    const MatchResult r = last > k ? TestRun(base, k, last) : TestOne(base, k);
    if (r.status == MatchResult::Status::kNone) {
      k = last + 1;
    } else if (r.status == MatchResult::Status::kTooComplex && last > k) {
      runs = false;  // again line by line, to know the line it gave up on
    } else {
      *hitLine = k;
      m_tooComplex = r.status == MatchResult::Status::kTooComplex;
      if (m_tooComplex) return std::string_view::npos;
      while (m_span[*hitLine].end <= r.span.begin) ++*hitLine;
      m_hitLength = r.span.end - r.span.begin;
      return r.span.begin - (*hitLine ? m_span[*hitLine - 1].end : 0);
    }
  }
  return std::string_view::npos;
}

bool FindNextSearch::EndsLine(std::string_view line) const {
  return m_regex->HasLineEnd(line) && !ContinuesOnNext(line);
}

// Lines first..last of the span read at once, the last without its line
// end; the match's offsets are the span's. Line ends that a tab expansion
// made blanks are read from a copy where they are line feeds again.
MatchResult FindNextSearch::TestRun(const char* base, std::size_t first, std::size_t last) {
  const std::size_t begin = first ? m_span[first - 1].end : 0;
  std::string_view run(base + begin, m_span[last].end - begin);
  if (m_lineEnd != '\n') {
    m_runCopy.assign(run);
    for (std::size_t k = first; k < last; ++k) m_runCopy[m_span[k].end - 1 - begin] = '\n';
    run = m_runCopy;
  }
  return Shifted(m_regex->FindIn(m_regex->Body(run), 0), begin);
}

// Line k alone, a piece read on into the next line.
MatchResult FindNextSearch::TestOne(const char* base, std::size_t k) {
  const POSITION next = Continuation(base, k);
  const MatchResult r =
      m_regex->Find(LineOfSpan(base, k), next ? m_lines.GetAt(next) : std::string_view());
  return Shifted(r, k ? m_span[k - 1].end : 0);
}

MatchResult FindNextSearch::Shifted(MatchResult r, std::size_t by) {
  if (r.Found()) r.span = {r.span.begin + by, r.span.end + by};
  return r;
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
