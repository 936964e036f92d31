#pragma once

#include <memory>

#include "match/matcher.h"
#include "match/regex_re2.h"
#include "match/regex_syntax.h"

struct hs_database;

namespace pellora {

// Vectorscan: the scanning engine, linear time and the fastest over many
// lines. It reports where matches end, and only to say which line to look
// at: RE2 then finds the leftmost-first match on that line (or, across lines,
// from where the search starts), so spans and groups are RE2's.
class VectorscanMatcher final : public Matcher {
 public:
  // Null when Vectorscan refuses the pattern or the processor lacks what
  // it needs; exact is RE2's matcher for the same options.
  static std::shared_ptr<const VectorscanMatcher> Compile(const MatchOptions& match,
                                                          regex::PatternMode mode,
                                                          std::shared_ptr<const Re2Matcher> exact);
  ~VectorscanMatcher() override;

  std::unique_ptr<MatchScratch> NewScratch() const override;
  bool LineBounded() const override { return m_exact->LineBounded(); }
  std::size_t Reach() const override { return npos; }
  MatchResult First(const char* buf, std::size_t n, std::size_t from, MatchEdges edges,
                    MatchScratch* scratch) const override;
  bool Groups(const char* buf, std::size_t n, MatchSpan whole, MatchEdges edges,
              std::vector<MatchSpan>* groups, MatchScratch* scratch) const override {
    return m_exact->Groups(buf, n, whole, edges, groups, scratch);
  }
  int GroupNumber(std::string_view name) const override { return m_exact->GroupNumber(name); }
  int GroupCount() const override { return m_exact->GroupCount(); }

 private:
  struct Scan;
  VectorscanMatcher(hs_database* db, bool utf8, std::shared_ptr<const Re2Matcher> exact);
  // Scans buf[begin..end) and lets scan judge each match end.
  bool ScanBlock(Scan& scan, std::size_t begin, std::size_t end, MatchScratch& scratch) const;
  MatchResult FirstOnLines(Scan& scan, MatchScratch& scratch) const;
  MatchResult FirstAcross(Scan& scan, MatchScratch& scratch) const;

  hs_database* m_db;
  bool m_utf8;  // the database reads UTF-8, so it must only see valid UTF-8
  std::shared_ptr<const Re2Matcher> m_exact;
};

}  // namespace pellora
