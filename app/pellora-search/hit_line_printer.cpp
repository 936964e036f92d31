#include "hit_line_printer.h"

#include <cstdio>

namespace pellora {
namespace {

// Lines written while the search waits go out at most this long after.
constexpr std::chrono::milliseconds kFlushEvery{10};

}  // namespace

bool HitLinePrinter::Lines(const std::string& path, const std::vector<HitLine>& lines) {
  m_found = true;
  if (path != m_lastPath) {
    m_lastPath = path;
    m_shown = m_form.ForOutput(path);
    m_shown += m_nulEnds ? '\0' : ':';
  }
  char position[48];
  for (const HitLine& hit : lines) {
    // Not std::to_string, which GCC 12 misreads at -O3 (-Wrestrict).
    const int n =
        std::snprintf(position, sizeof position, "%lld:%lld:", static_cast<long long>(hit.line),
                      static_cast<long long>(hit.column));
    m_out.Write(m_shown);
    m_out.Write(std::string_view(position, static_cast<std::size_t>(n)));
    m_out.Write(hit.text);
    m_out.Write("\n");
  }
  return m_out.Error() == 0;
}

void HitLinePrinter::Idle() {
  const auto now = std::chrono::steady_clock::now();
  if (now - m_flushed < kFlushEvery) return;
  m_flushed = now;
  m_out.Flush();
}

}  // namespace pellora
