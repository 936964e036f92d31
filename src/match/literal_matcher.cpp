/*
 * Answers literal searches through one of two tests, both prepared at construction and picked by
 * the flavor on each call. A file scan goes to m_hits, which is told whether the buffer's edges
 * are the text's; a line goes to m_line, which needs room for a folded copy. That room comes from
 * the caller's scratch, or from a local one when it is null.
 */
#include "match/literal_matcher.h"

#include <algorithm>

namespace pellora {
namespace {

// The line test folds a copy of the line; the copy's room is kept.
struct LineScratch final : MatchScratch {
  std::string folded;
};

}  // namespace

LiteralMatcher::LiteralMatcher(const MatchOptions& match, MatchFlavor flavor)
    : m_flavor(flavor),
      m_hits(match.text, match.matchCase),
      m_mode(m_hits.ModeFor(match.wholeWord)),
      m_line(match) {}

std::unique_ptr<MatchScratch> LiteralMatcher::NewScratch() const {
  if (m_flavor == MatchFlavor::kFileScan) return nullptr;
  return std::make_unique<LineScratch>();
}

MatchResult LiteralMatcher::First(const char* buf, std::size_t n, std::size_t from,
                                  MatchEdges edges, MatchScratch* scratch) const {
  if (m_flavor == MatchFlavor::kLine) return FirstOnLine(buf, n, from, scratch);
  std::size_t end = npos;
  const std::size_t at = m_hits.First(buf, n, from, edges.atStart, edges.atEnd, m_mode, &end);
  if (at == npos) return MatchResult::None();
  return MatchResult::At(at, std::min(n, end));
}

MatchResult LiteralMatcher::FirstOnLine(const char* buf, std::size_t n, std::size_t from,
                                        MatchScratch* scratch) const {
  if (from > n) return MatchResult::None();
  LineScratch local;
  std::string& folded = scratch ? static_cast<LineScratch*>(scratch)->folded : local.folded;
  std::size_t end = npos;
  const std::size_t at = m_line.Test(std::string_view(buf + from, n - from), folded, &end);
  if (at == npos) return MatchResult::None();
  // Test sees only the bytes from `from` on, so its offsets are shifted back into buf: with from
  // 10, a hit at 3 begins at 13.
  return MatchResult::At(from + at, std::min(n, from + end));
}

}  // namespace pellora
