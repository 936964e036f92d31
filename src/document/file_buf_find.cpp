#include <algorithm>
#include <vector>

#include "document/file_buf.h"
#include "document/find_next_search.h"
#include "document/line_window.h"
#include "document/regex_line_test.h"
#include "match/line_hit_test.h"

namespace pellora {
namespace {

// Lines whose bytes lie back to back in memory are searched as one span. A
// find starts with a short span, since the next hit is often near (a run of
// replacements), and doubles it while it finds nothing.
constexpr std::size_t kSpanBytes = 1 << 20;
constexpr std::size_t kFirstSpanLines = 16;
constexpr std::size_t kSpanLines = 1 << 14;
// The meter moves in steps of this many percent: each step repaints it,
// which would cost a fast find more than its scan.
constexpr int kMeterStep = 5;

// How far a find at line index has got, as the meter shows it: 1 to 100.
int FindPercent(LineIndex index, LineIndex count) {
  return std::clamp(count > 0 ? static_cast<int>(index * 100 / count) : 0, 1, 100);
}

}  // namespace

FindNextSearch::FindNextSearch(CLStringList& lines, const MatchOptions& match, char lineEnd)
    : m_lines(lines),
      m_match(match),
      m_lineEnd(lineEnd),
      m_test(match.IsRegex() ? MatchOptions{} : match),
      m_hitLength(match.text.size()) {
  if (!match.IsRegex()) return;
  CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kLine);
  m_error = compiled.error;
  if (!compiled.matcher) return;
  if (match.multiline && !compiled.matcher->LineBounded())
    m_window = std::make_unique<LineWindow>();
  m_regex = std::make_unique<RegexLineTest>(compiled.matcher, lineEnd);
}

FindNextSearch::~FindNextSearch() = default;

FindStatus FindNextSearch::Run(POSITION p, std::int64_t* line, int* column, POSITION* hitPos,
                               const Between& between) {
  if (m_error) return FindStatus::kBadPattern;
  if (m_window) return RunAcross(p, line, column, hitPos, between);
  std::int64_t index = *line;
  std::size_t spanLines = kFirstSpanLines;
  while (p) {
    const char* base = CollectSpan(p, spanLines);
    std::size_t hitLine = 0;
    m_tooComplex = false;
    std::size_t hit = m_regex ? SearchSpanRegex(base, &hitLine) : SearchSpan(base, &hitLine);
    if (m_tooComplex) {
      *line = index + static_cast<std::int64_t>(hitLine);
      return FindStatus::kTooComplex;
    }
    if (hit != std::string_view::npos) {
      *line = index + static_cast<std::int64_t>(hitLine);
      *column = static_cast<int>(hit);
      *hitPos = m_hitPos = m_span[hitLine].pos;
      m_hitColumn = hit;
      return FindStatus::kFound;
    }
    index += static_cast<std::int64_t>(m_span.size());
    p = m_lines.Next(m_span.back().pos);
    spanLines = std::min(spanLines * 2, kSpanLines);
    if (p) between(index);
  }
  *line = index - 1;
  return FindStatus::kNone;
}

const char* FindNextSearch::CollectSpan(POSITION p, std::size_t maxLines) {
  m_span.clear();
  std::string_view first = m_lines.GetAt(p);
  const char* base = first.data();
  std::size_t end = first.size();
  m_span.push_back({p, end});
  for (POSITION q = m_lines.Next(p); q && m_span.size() < maxLines && end < kSpanBytes;
       q = m_lines.Next(q)) {
    std::string_view s = m_lines.GetAt(q);
    if (s.data() != base + end && !s.empty()) break;
    end += s.size();
    m_span.push_back({q, end});
  }
  return base;
}

std::string_view FindNextSearch::LineOfSpan(const char* base, std::size_t k) const {
  const std::size_t begin = k ? m_span[k - 1].end : 0;
  return std::string_view(base + begin, m_span[k].end - begin);
}

// The line after a piece of a long line, which a find reads with it.
POSITION FindNextSearch::Continuation(const char* base, std::size_t k) const {
  return ContinuesOnNext(LineOfSpan(base, k)) ? m_lines.Next(m_span[k].pos) : POSITION{};
}

// The offset of the hit in its line, npos when no line of the span is a hit.
std::size_t FindNextSearch::SearchSpan(const char* base, std::size_t* hitLine) {
  auto lineAt = [&](std::size_t k) { return LineOfSpan(base, k); };
  auto continuation = [&](std::size_t k) { return Continuation(base, k); };
  auto test = [&](std::size_t k) {
    const POSITION next = continuation(k);
    std::size_t hit = next ? TestJoined(lineAt(k), next) : TestLine(lineAt(k));
    if (hit != std::string_view::npos) *hitLine = k;
    return hit;
  };
  const std::size_t last = m_span.size() - 1;
  if (m_test.PrefixEmpty()) {
    // Every line holds the empty prefix: test them all.
    for (std::size_t k = 0; k <= last; ++k)
      if (std::size_t hit = test(k); hit != std::string_view::npos) return hit;
    return std::string_view::npos;
  }
  const std::size_t n = m_span.back().end;
  std::size_t k = 0;
  for (std::size_t from = 0;;) {
    std::size_t end = 0;
    std::size_t c = m_test.FindPrefix(base, n, from, &end);
    if (c == std::string_view::npos) break;
    while (m_span[k].end <= c) ++k;
    if (end > m_span[k].end && !continuation(k)) {
      from = c + 1;  // runs across a line end: an occurrence in no line
      continue;
    }
    if (std::size_t hit = test(k); hit != std::string_view::npos || k == last) return hit;
    from = m_span[k].end;
  }
  // The last line may be a piece whose text runs on beyond the span.
  return continuation(last) ? test(last) : std::string_view::npos;
}

std::size_t FindNextSearch::TestLine(std::string_view line) {
  std::size_t end = 0;
  const std::size_t hit = m_test.Test(line, m_buffer, &end);
  NoteLiteralEnd(hit, end);
  return hit;
}

// A text folded by Unicode rules may cover other bytes than its own length.
void FindNextSearch::NoteLiteralEnd(std::size_t hit, std::size_t end) {
  if (hit != std::string_view::npos && m_test.FoldsByUnicode()) m_hitLength = end - hit;
}

// A piece read as one line with the next: a hit that begins in the piece is
// its hit, whatever the next holds.
std::size_t FindNextSearch::TestJoined(std::string_view piece, POSITION next) {
  m_joined.assign(piece).append(m_lines.GetAt(next));
  std::size_t end = 0;
  std::size_t hit = m_test.Test(m_joined, m_buffer, &end);
  if (hit >= piece.size()) return std::string_view::npos;
  NoteLiteralEnd(hit, end);
  if (m_match.wholeWord && m_test.WordAt(m_joined, m_buffer) >= piece.size())
    return std::string_view::npos;
  return hit;
}

// Long finds keep the window going when Multitask is on, and move the meter
// by the share of the document passed; a find that ends in its first span
// does neither.
void CFileBuf::FindProgress(LineIndex index, int* shown) {
  if (m_bMultitask) Yield();
  const int percent = FindPercent(index, m_lLineCount);
  if (percent >= *shown + kMeterStep) {
    *shown = percent;
    Meter(percent);
  }
}

FindNextSearch& CFileBuf::SearchFor(const MatchOptions& match) {
  if (!m_pFind || !m_pFind->Matches(match, LineEnd()))
    m_pFind = std::make_unique<FindNextSearch>(m_lines, match, LineEnd());
  return *m_pFind;
}

bool CFileBuf::FindNext(const MatchOptions& match, LineIndex* line, int* column) {
  return FindMatch(match, line, column) == FindStatus::kFound;
}

FindStatus CFileBuf::FindMatch(const MatchOptions& match, LineIndex* line, int* column,
                               std::size_t* length) {
  // Records are read two at a time for a literal; a pattern reads each alone.
  if (!m_bIsText && !match.IsRegex()) {
    if (length) *length = match.text.size();
    return FindNextJoined(match, line, column) ? FindStatus::kFound : FindStatus::kNone;
  }
  FindNextSearch& search = SearchFor(match);
  if (search.Error()) return FindStatus::kBadPattern;
  POSITION p = GetLinePosition(*line);
  if (!p) return FindStatus::kNone;
  int shown = FindPercent(*line, m_lLineCount);
  POSITION hit;
  FindStatus status = search.Run(p, line, column, &hit,
                                 [this, &shown](LineIndex index) { FindProgress(index, &shown); });
  // The cursor rests on the hit, where a replacement or the next find goes.
  if (status == FindStatus::kFound) {
    m_posCur = hit;
    m_lCurLine = *line;
    if (length) *length = search.HitLength();
  }
  return status;
}

std::optional<PatternError> CFileBuf::FindError() const {
  return m_pFind ? m_pFind->Error() : std::nullopt;
}

bool CFileBuf::FindNextJoined(const MatchOptions& match, LineIndex* line, int* column) {
  if (m_lLineCount == 0) return false;
  POSITION p = GetLinePosition(*line);
  if (!p) return false;
  const LineHitTest test(match);
  std::string window(m_lines.GetNext(p));
  std::size_t firstLength = window.size();
  std::string folded;  // kept across records, so that none allocates
  int shown = FindPercent(*line, m_lLineCount);
  for (LineIndex examined = 1; p; ++examined) {
    window.resize(firstLength);
    window.append(m_lines.GetNext(p));
    ++*line;
    std::size_t c = test.Test(window, folded);
    if (c != std::string::npos) {
      // The hit belongs to the line where it begins.
      if (c >= firstLength) {
        *column = static_cast<int>(c - firstLength);
      } else {
        *column = static_cast<int>(c);
        --*line;
      }
      return true;
    }
    window.erase(0, firstLength);
    firstLength = window.size();
    if (examined % kLinesPerYield == 0) FindProgress(*line, &shown);
  }
  return false;
}

}  // namespace pellora
