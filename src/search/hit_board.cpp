/*
 * Workers batch hits into sorted runs for one taker; the mutex guards the runs, while relaxed
 * atomics only time the handovers.
 */
#include "search/hit_board.h"

#include <utility>

namespace pellora {

bool HitBoard::HandOver(HitPaths run) {
  std::lock_guard lock(m_mutex);
  m_runs.push_back(std::move(run));
  return !m_waiting.exchange(true, std::memory_order_relaxed);
}

HitPaths HitBoard::Take(int threads) {
  std::vector<HitPaths> runs;
  {
    std::lock_guard lock(m_mutex);
    runs.swap(m_runs);
    // Cleared under the same lock as the swap, so the next run handed over finds it false and is
    // announced.
    m_waiting.store(false, std::memory_order_relaxed);
    m_takes.fetch_add(1, std::memory_order_relaxed);
  }
  // Merged here, outside the lock, so that no worker waits for it.
  return HitPaths::Merge(std::move(runs), threads);
}

void HitHold::Add(std::string_view path) {
  if (m_held.empty()) m_since = m_board.Takes();
  m_held.Add(path);
  if (!m_board.Waiting()) HandOver();
}

void HitHold::HandOver() {
  if (m_held.empty()) return;
  m_held.Sort();
  // The exchange leaves m_held empty, so the next Add notes a new take count.
  if (m_board.HandOver(std::exchange(m_held, {}))) m_tell();
}

}  // namespace pellora
