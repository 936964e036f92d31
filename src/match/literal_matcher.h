#pragma once

#include <string>

#include "match/hit_finder.h"
#include "match/line_hit_test.h"
#include "match/matcher.h"

namespace pellora {

// The design's literal text with its [n] gap and whole-word rule. In the file
// scan it is the hit test over raw bytes, controls read as blanks; on a line
// it is the viewer's test, bytes as they stand and letters folded unless
// case matters. A hit reports where it begins and the end of its first part.
class LiteralMatcher final : public Matcher {
 public:
  LiteralMatcher(const MatchOptions& match, MatchFlavor flavor);

  std::unique_ptr<MatchScratch> NewScratch() const override;
  bool LineBounded() const override { return false; }
  std::size_t Reach() const override { return m_hits.Reach(); }
  bool Never() const override { return m_mode == HitFinder::Mode::kNever; }
  MatchResult First(const char* buf, std::size_t n, std::size_t from, MatchEdges edges,
                    MatchScratch* scratch) const override;

 private:
  MatchResult FirstOnLine(const char* buf, std::size_t n, std::size_t from,
                          MatchScratch* scratch) const;

  MatchFlavor m_flavor;
  HitFinder m_hits;
  HitFinder::Mode m_mode;
  LineHitTest m_line;
};

}  // namespace pellora
