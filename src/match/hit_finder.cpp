#include "match/hit_finder.h"

#include <algorithm>

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

}  // namespace

HitFinder::HitFinder(std::string_view text, bool matchCase)
    : m_pattern(PreparePattern(text, matchCase)),
      m_map(ByteMap::Make(true, !matchCase)),
      m_prefix(m_pattern.prefix, m_map),
      m_suffix(m_pattern.suffix, m_map) {
  std::size_t gap = m_pattern.hasGap ? static_cast<std::size_t>(m_pattern.gap) : 0;
  m_reach = m_pattern.prefix.size() + gap + m_pattern.suffix.size() + 1;
}

HitFinder::Mode HitFinder::ModeFor(bool wholeWord) const {
  const std::string& prefix = m_pattern.prefix;
  if (wholeWord) {
    bool never = prefix.empty() || prefix.find(' ') != npos || m_prefix.Never();
    return never ? Mode::kNever : Mode::kWholeWord;
  }
  if (m_pattern.hasGap && !prefix.empty())
    return m_prefix.Never() || m_suffix.Never() ? Mode::kNever : Mode::kGap;
  return Lead().Never() ? Mode::kNever : Mode::kPlain;
}

std::size_t HitFinder::First(const char* buf, std::size_t n, std::size_t from, bool atStart,
                             bool atEnd, Mode mode) const {
  switch (mode) {
    case Mode::kPlain:
      return Lead().Find(buf, n, from);
    case Mode::kGap:
      return FirstGap(buf, n, from);
    case Mode::kWholeWord:
      return FirstWholeWord(buf, n, from, atStart, atEnd);
    case Mode::kNever:
      break;
  }
  return npos;
}

// Walks prefix and suffix occurrences in step, so that whichever is rarer in
// the file sets the pace: a prefix whose first suffix lies out of reach fails,
// and so does every prefix that reaches no further.
std::size_t HitFinder::FirstGap(const char* buf, std::size_t n, std::size_t from) const {
  const std::size_t m = m_prefix.size();
  const std::size_t reach = m + static_cast<std::size_t>(m_pattern.gap);
  for (std::size_t p = m_prefix.Find(buf, n, from); p != npos;) {
    std::size_t q = m_suffix.Find(buf, n, p + m);
    if (q == npos) return npos;
    if (q <= p + reach) return p;
    p = m_prefix.Find(buf, n, std::max(p + 1, q - reach));
  }
  return npos;
}

std::size_t HitFinder::FirstWholeWord(const char* buf, std::size_t n, std::size_t from,
                                      bool atStart, bool atEnd) const {
  const std::size_t m = m_prefix.size();
  for (std::size_t i = m_prefix.Find(buf, n, from); i != npos; i = m_prefix.Find(buf, n, i + 1)) {
    bool left = i > 0 ? m_map(buf[i - 1]) == ' ' : atStart;
    bool right = i + m < n ? m_map(buf[i + m]) == ' ' : atEnd;
    if (left && right) return i;
  }
  return npos;
}

}  // namespace pellora
