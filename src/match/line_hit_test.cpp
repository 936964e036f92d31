/*
 * Tests single lines for a hit by one of two routes. Without m_fold the line is folded into the
 * caller's buffer and the literal rules run on that copy; with it the finders walk the raw line
 * and the buffer stays untouched, so its content means nothing to the caller afterwards.
 */
#include "match/line_hit_test.h"

#include "match/literal_walk.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

}  // namespace

LineHitTest::LineHitTest(const MatchOptions& match)
    : m_wholeWord(match.wholeWord),
      m_pattern(PreparePattern(match.text, match.matchCase)),
      m_map(ByteMap::Make(false, !match.matchCase)),
      m_finder(m_pattern.prefix, m_map),
      m_fold(FoldPattern::For(match.text, match.matchCase, false)) {}

void LineHitTest::Fold(std::string_view line, std::string& folded) const {
  // One byte in gives one byte out, so a position in folded is the same position in line.
  folded.resize(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) folded[i] = m_map(line[i]);
}

std::size_t LineHitTest::Test(std::string_view line, std::string& folded, std::size_t* end) const {
  if (m_fold) return TestFolding(line, end);
  Fold(line, folded);
  const std::size_t at = HitTest(folded, m_pattern, m_wholeWord);
  if (end) *end = at == npos ? npos : at + m_pattern.prefix.size();
  return at;
}

// HitTest's rule: the line is a hit when it holds the prefix and, with
// Whole Words, some token equals it, or else, with a gap, some occurrence
// has the suffix within reach; the answer is the prefix's first occurrence.
std::size_t LineHitTest::TestFolding(std::string_view line, std::size_t* end) const {
  const char* buf = line.data();
  const std::size_t n = line.size();
  // This place is the answer even when the word or gap test succeeds further on: for the whole
  // word "é" in "né é" the result is 1, while WordAt gives 4.
  const Occurrence first = FindIn(m_fold->prefix, buf, n, 0);
  bool hit = first.begin != npos;
  // Whole Words comes first, so a gap is not looked at when both are set.
  if (hit && m_wholeWord)
    hit = !m_fold->NoWholeWord() &&
          FirstWholeWord(m_fold->prefix, m_map, buf, n, 0, true, true).begin != npos;
  else if (hit && m_fold->hasGap)
    hit = FirstGap(m_fold->prefix, m_fold->suffix, static_cast<std::size_t>(m_fold->gap), buf, n,
                   first.begin)
              .begin != npos;
  if (end) *end = hit ? first.end : npos;
  return hit ? first.begin : npos;
}

std::size_t LineHitTest::WordAt(std::string_view line, std::string& folded) const {
  if (!m_fold) {
    Fold(line, folded);
    return WholeWordAt(folded, m_pattern.prefix, true);
  }
  // Spares the walk for a prefix that is empty, holds a blank or cannot occur.
  if (m_fold->NoWholeWord()) return npos;
  return FirstWholeWord(m_fold->prefix, m_map, line.data(), line.size(), 0, true, true).begin;
}

// Applies neither the word nor the gap rule, and reads hay unfolded by either route. Unlike in
// Test, end is written unconditionally and must not be null.
std::size_t LineHitTest::FindPrefix(const char* hay, std::size_t n, std::size_t from,
                                    std::size_t* end) const {
  const Occurrence o =
      m_fold ? FindIn(m_fold->prefix, hay, n, from) : FindIn(m_finder, hay, n, from);
  *end = o.end;
  return o.begin;
}

}  // namespace pellora
