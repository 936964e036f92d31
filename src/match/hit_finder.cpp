/*
 * Finds hits in raw file bytes with one of two pairs of finders, by byte or by Unicode folding.
 * The constructor builds the byte pair in either case and the folding pair only when
 * FoldPattern::For returns one, which then takes precedence throughout. ModeFor turns the pattern
 * and the whole-word flag into a mode, and the caller passes that mode to First, which runs the
 * matching walk.
 */
#include "match/hit_finder.h"

#include "match/literal_walk.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

}  // namespace

HitFinder::HitFinder(std::string_view text, bool matchCase)
    : m_pattern(PreparePattern(text, matchCase)),
      m_map(ByteMap::Make(true, !matchCase)),
      m_prefix(m_pattern.prefix, m_map),
      m_suffix(m_pattern.suffix, m_map),
      m_fold(FoldPattern::For(text, matchCase, true)) {
  const std::size_t gap = m_pattern.hasGap ? static_cast<std::size_t>(m_pattern.gap) : 0;
  // A folded match can be longer than the text, so its parts count with their largest spans. By
  // the byte rule, parts of 2 and 2 bytes with a gap of 3 give a reach of 4 + 3 + 1 = 8.
  const std::size_t parts = m_fold ? m_fold->prefix.MaxBytes() + m_fold->suffix.MaxBytes()
                                   : m_pattern.prefix.size() + m_pattern.suffix.size();
  m_reach = parts + gap + 1;
}

HitFinder::Mode HitFinder::ModeFor(bool wholeWord) const {
  const bool prefixNever = m_fold ? m_fold->prefix.Never() : m_prefix.Never();
  const bool suffixNever = m_fold ? m_fold->suffix.Never() : m_suffix.Never();
  const std::string& prefix = m_pattern.prefix;
  if (wholeWord) {
    // Whole words look at the prefix alone, and a prefix with a blank in it cannot be one word.
    bool never = prefix.empty() || prefix.find(' ') != npos || prefixNever;
    return never ? Mode::kNever : Mode::kWholeWord;
  }
  // A gap behind an empty prefix falls through to kPlain, which searches for the suffix by itself.
  if (m_pattern.hasGap && !prefix.empty())
    return prefixNever || suffixNever ? Mode::kNever : Mode::kGap;
  return (prefix.empty() ? suffixNever : prefixNever) ? Mode::kNever : Mode::kPlain;
}

std::size_t HitFinder::First(const char* buf, std::size_t n, std::size_t from, bool atStart,
                             bool atEnd, Mode mode, std::size_t* end) const {
  if (m_fold)
    return FirstOf(m_fold->prefix, m_fold->suffix, buf, n, from, atStart, atEnd, mode, end);
  return FirstOf(m_prefix, m_suffix, buf, n, from, atStart, atEnd, mode, end);
}

// One switch serves both pairs, so a change to a mode applies to the byte rule and the Unicode
// rule alike.
template <class F>
std::size_t HitFinder::FirstOf(const F& prefix, const F& suffix, const char* buf, std::size_t n,
                               std::size_t from, bool atStart, bool atEnd, Mode mode,
                               std::size_t* end) const {
  Occurrence hit;
  switch (mode) {
    case Mode::kPlain:
      // The suffix stands alone behind an empty prefix, and the hit's first
      // part is that empty prefix.
      hit = FindIn(m_pattern.prefix.empty() ? suffix : prefix, buf, n, from);
      if (m_pattern.prefix.empty()) hit.end = hit.begin;
      break;
    case Mode::kGap:
      hit = FirstGap(prefix, suffix, static_cast<std::size_t>(m_pattern.gap), buf, n, from);
      break;
    case Mode::kWholeWord:
      hit = FirstWholeWord(prefix, m_map, buf, n, from, atStart, atEnd);
      break;
    case Mode::kNever:
      break;
  }
  if (end) *end = hit.end;
  return hit.begin;
}

}  // namespace pellora
