/*
 * Copies each reported line into the caller's vector until the line limit, the drain or the stop
 * flag ends the search.
 */
#include "match/hit_line_sink.h"

namespace pellora {

bool HitLineSink::OnHit(const SinkHit& hit) {
  m_lines->push_back({hit.line, hit.column, std::string(hit.text)});
  if (m_lines->size() >= m_maxLines) return false;
  if (m_drain && *m_drain && m_lines->size() >= m_drainAt) {
    if (!(*m_drain)(m_lines)) return false;
    // Counts from what the drain left: an emptied vector gives 256, one still holding 256 gives
    // 512.
    m_drainAt = m_lines->size() + kDrainEvery;
  }
  return !Stopped();
}

}  // namespace pellora
