#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "match/finder.h"
#include "match/fold_finder.h"
#include "match/match.h"

namespace pellora {

// Where one occurrence of a part of the text lies; begin is npos for none.
struct Occurrence {
  std::size_t begin = std::string_view::npos;
  std::size_t end = std::string_view::npos;
};

// The literal rules walk either finder the same way: the byte rule's, whose
// occurrences are as long as its needle, or the Unicode one's.
inline Occurrence FindIn(const Finder& f, const char* buf, std::size_t n, std::size_t from) {
  const std::size_t at = f.Find(buf, n, from);
  return {at, at == std::string_view::npos ? at : at + f.size()};
}
inline Occurrence FindIn(const FoldFinder& f, const char* buf, std::size_t n, std::size_t from) {
  Occurrence o;
  o.begin = f.Find(buf, n, from, &o.end);
  return o;
}
inline std::size_t MaxBytes(const Finder& f) {
  return f.size();
}
inline std::size_t MaxBytes(const FoldFinder& f) {
  return f.MaxBytes();
}

// The first prefix occurrence from `from` on that a suffix follows within
// gap bytes. Prefix and suffix occurrences are walked in step, so that
// whichever is rarer sets the pace: a prefix whose first suffix lies out of
// reach fails, and so does every prefix that reaches no further, since a
// later occurrence also ends later.
template <class F>
Occurrence FirstGap(const F& prefix, const F& suffix, std::size_t gap, const char* buf,
                    std::size_t n, std::size_t from) {
  const std::size_t reach = MaxBytes(prefix) + gap;
  for (Occurrence p = FindIn(prefix, buf, n, from); p.begin != std::string_view::npos;) {
    const Occurrence q = FindIn(suffix, buf, n, p.end);
    if (q.begin == std::string_view::npos) break;
    if (q.begin <= p.end + gap) return p;
    p = FindIn(prefix, buf, n, std::max(p.begin + 1, q.begin - std::min(q.begin, reach)));
  }
  return {};
}

// The first prefix occurrence from `from` on with a blank (as map reads
// bytes) or an edge of the text on either side. atStart and atEnd say
// whether buf's edges are the text's.
template <class F>
Occurrence FirstWholeWord(const F& prefix, const ByteMap& map, const char* buf, std::size_t n,
                          std::size_t from, bool atStart, bool atEnd) {
  for (Occurrence o = FindIn(prefix, buf, n, from); o.begin != std::string_view::npos;
       o = FindIn(prefix, buf, n, o.begin + 1)) {
    const bool left = o.begin > 0 ? map(buf[o.begin - 1]) == ' ' : atStart;
    const bool right = o.end < n ? map(buf[o.end]) == ' ' : atEnd;
    if (left && right) return o;
  }
  return {};
}

}  // namespace pellora
