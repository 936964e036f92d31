/*
 * Keeps the workers' shared pile of work behind one mutex. Pop counts a worker as busy and Done
 * takes it off again; an empty pile with nobody busy ends the walk. A worker must therefore push
 * what it found before it calls Done, or the others may leave too early.
 */
#include "search/walk_queue.h"

#include <algorithm>

namespace pellora {

void WalkQueue::PushAll(std::vector<WalkItem> dirs) {
  if (dirs.empty()) return;
  std::lock_guard lock(m_mutex);
  // Reversed, so the first one given is the next one walked.
  for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) m_items.push_back(std::move(*it));
  Wake(dirs.size());
}

// Needs m_mutex held, as it reads m_sleeping.
void WalkQueue::Wake(std::size_t added) {
  // One sleeper per new item: waking them all would send most back to sleep.
  for (std::size_t i = 0; i < added && i < m_sleeping; ++i) m_ready.notify_one();
}

// Ten names from 4 in steps of 4 give [4, 8) and [8, 10), the last popped first. A step of 0 would
// never end.
void WalkQueue::PushSlices(const std::shared_ptr<const FileBatch>& batch, std::size_t from,
                           std::size_t step) {
  std::lock_guard lock(m_mutex);
  std::size_t added = 0;
  for (std::size_t at = from; at < batch->names.size(); at += step, ++added)
    m_items.push_back({{}, {}, batch, at, std::min(at + step, batch->names.size())});
  Wake(added);
}

void WalkQueue::PushSegments(const std::shared_ptr<SegmentedFile>& file, int from, int parts) {
  if (from >= parts) return;
  std::lock_guard lock(m_mutex);
  for (int k = parts - 1; k >= from; --k)
    m_items.push_back({{}, {}, nullptr, static_cast<std::size_t>(k), 0, file});
  Wake(static_cast<std::size_t>(parts - from));
}

bool WalkQueue::Pop(WalkItem* item) {
  std::unique_lock lock(m_mutex);
  ++m_sleeping;
  m_ready.wait(lock, [this] { return m_stopped || !m_items.empty() || m_busy == 0; });
  --m_sleeping;
  if (m_stopped || m_items.empty()) return false;
  *item = std::move(m_items.back());
  m_items.pop_back();
  // Under the same lock as the removal, so nobody sees an empty pile and no busy worker while this
  // item is in hand.
  ++m_busy;
  return true;
}

void WalkQueue::Done() {
  std::lock_guard lock(m_mutex);
  if (--m_busy == 0 && m_items.empty()) m_ready.notify_all();
}

void WalkQueue::Stop() {
  std::lock_guard lock(m_mutex);
  m_stopped = true;
  m_ready.notify_all();
}

}  // namespace pellora
