#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/searcher.h"

namespace pellora {

// A line of a file where a hit begins. Lines are counted as editors count
// them: an LF ends one; a CR before it belongs to the line end.
struct HitLine {
  std::int64_t line = 0;    // 1-based
  std::int64_t column = 0;  // 1-based byte column of the line's first hit
  std::string text;         // the line as in the file, without its line end
  bool operator==(const HitLine&) const = default;
};

// The sink of `-n` and the tooltips: gathers the hit lines, at most
// maxLines, and hands them to the drain every so many lines, so that a file
// of many hits needs no room for all of them at once. A set stop flag ends
// the search between lines and chunks with what was found so far.
class HitLineSink final : public SearchSink {
 public:
  // May take the lines (leaving the vector empty); false ends the search.
  using Drain = std::function<bool(std::vector<HitLine>* lines)>;
  static constexpr std::size_t kDrainEvery = 256;

  HitLineSink(std::vector<HitLine>* lines, const Drain* drain, const std::atomic<bool>* stop,
              std::size_t maxLines)
      : m_lines(lines), m_drain(drain), m_stop(stop), m_maxLines(maxLines) {}

  bool WantsLines() const override { return true; }
  bool OnHit(const SinkHit& hit) override;
  bool OnChunk() override { return !Stopped(); }

 private:
  bool Stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

  std::vector<HitLine>* m_lines;
  const Drain* m_drain;
  const std::atomic<bool>* m_stop;
  std::size_t m_maxLines;
  std::size_t m_drainAt = kDrainEvery;
};

}  // namespace pellora
