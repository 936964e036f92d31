#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match/matcher.h"
#include "match/searcher.h"

namespace pellora::test {

// Stands in for a line-bounded regular expression: a needle without a line
// feed, found wherever it stands. It checks that it is given whole lines and
// its own scratch, and gives up on bytes that hold the marker, as a
// backtracking engine does past its match limit.
class LineNeedle final : public Matcher {
 public:
  explicit LineNeedle(std::string needle, char giveUp = '\0')
      : m_needle(std::move(needle)), m_giveUp(giveUp) {}

  std::unique_ptr<MatchScratch> NewScratch() const override { return std::make_unique<Mine>(); }
  bool LineBounded() const override { return true; }
  std::size_t Reach() const override { return 0; }
  MatchResult First(const char* buf, std::size_t n, std::size_t from, MatchEdges edges,
                    MatchScratch* scratch) const override {
    EXPECT_NE(dynamic_cast<Mine*>(scratch), nullptr);
    EXPECT_TRUE(edges.atEnd || (n > 0 && buf[n - 1] == '\n')) << "given part of a line";
    const std::string_view text(buf, n);
    if (m_giveUp && text.find(m_giveUp, from) != npos) return MatchResult::TooComplex();
    const std::size_t at = text.find(m_needle, from);
    return at == npos ? MatchResult::None() : MatchResult::At(at, at + m_needle.size());
  }

 private:
  struct Mine final : MatchScratch {};
  std::string m_needle;
  char m_giveUp;
};

// Stands in for a regular expression that matches across lines, first.*last
// over any bytes: it must be given the whole text at once.
class SpanAnything final : public Matcher {
 public:
  SpanAnything(std::string first, std::string last)
      : m_first(std::move(first)), m_last(std::move(last)) {}

  bool LineBounded() const override { return false; }
  std::size_t Reach() const override { return npos; }
  MatchResult First(const char* buf, std::size_t n, std::size_t from, MatchEdges edges,
                    MatchScratch*) const override {
    EXPECT_TRUE(edges.atStart && edges.atEnd) << "given part of the text";
    const std::string_view text(buf, n);
    const std::size_t at = text.find(m_first, from);
    if (at == npos) return MatchResult::None();
    const std::size_t last = text.rfind(m_last);
    if (last == npos || last < at + m_first.size()) return MatchResult::None();
    return MatchResult::At(at, last + m_last.size());
  }

 private:
  std::string m_first, m_last;
};

// Takes every hit, not only the first: where each begins in the source.
class EveryHit final : public SearchSink {
 public:
  bool OnHit(const SinkHit& hit) override {
    at.push_back(hit.at);
    return true;
  }
  std::vector<std::int64_t> at;
};

}  // namespace pellora::test
