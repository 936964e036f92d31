#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "match/finder.h"
#include "match/fold_pattern.h"
#include "match/match.h"

namespace pellora {

// The file scan's hit test over raw bytes, every byte below 0x20 read as a
// blank and letters folded unless case matters: byte by byte, or by Unicode
// simple case folding for a text that asks for it (FoldsByUnicode). Built
// once per search, then immutable, so threads share it.
class HitFinder {
 public:
  enum class Mode { kNever, kPlain, kGap, kWholeWord };

  HitFinder(std::string_view text, bool matchCase);

  Mode ModeFor(bool wholeWord) const;
  // Where the first hit at or after from begins in buf[0..n), or npos.
  // atStart and atEnd say whether buf's edges are the file's, where a word
  // boundary counts as a blank. A hit found is a hit of the whole file.
  // *end, when given, is where the hit's first part ends in buf.
  std::size_t First(const char* buf, std::size_t n, std::size_t from, bool atStart, bool atEnd,
                    Mode mode, std::size_t* end = nullptr) const;
  // What a window keeps for the next one: the longest span a hit can need
  // and the byte behind it. A start with a full reach inside a window is
  // decided there.
  std::size_t Reach() const { return m_reach; }

 private:
  template <class F>
  std::size_t FirstOf(const F& prefix, const F& suffix, const char* buf, std::size_t n,
                      std::size_t from, bool atStart, bool atEnd, Mode mode,
                      std::size_t* end) const;

  Pattern m_pattern;
  ByteMap m_map;
  Finder m_prefix;
  Finder m_suffix;
  std::shared_ptr<const FoldPattern> m_fold;
  std::size_t m_reach;
};

}  // namespace pellora
