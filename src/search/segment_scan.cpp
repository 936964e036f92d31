#include "search/segment_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/file_io.h"

namespace pellora {
namespace {

constexpr int kPerThread = 4;
// Bytes read at a time while looking for the line feed behind a cut.
constexpr std::size_t kLineProbe = 64 * 1024;

}  // namespace

SegmentCut::SegmentCut(std::int64_t size, const Matcher& matcher, int threads,
                       const SegmentPlan& plan)
    : m_size(size), m_lineBounded(matcher.LineBounded()) {
  if (!m_lineBounded && matcher.Reach() == Matcher::npos) {
    m_step = std::max<std::int64_t>(size, 1);
    return;
  }
  m_overlap = m_lineBounded ? 0 : static_cast<std::int64_t>(matcher.Reach());
  const std::int64_t least = std::max<std::int64_t>(plan.least, 1);
  const std::int64_t wanted =
      std::clamp<std::int64_t>(size / least, 1, std::int64_t{kPerThread} * std::max(threads, 1));
  // A segment shorter than the overlap would leave hits across two seams unseen.
  m_step = std::max<std::int64_t>({(size + wanted - 1) / wanted, m_overlap, 1});
  m_parts = static_cast<int>(std::max<std::int64_t>((size + m_step - 1) / m_step, 1));
}

bool SegmentCut::RangeOf(int fd, int k, FileScanner::Range* range) const {
  std::int64_t begin = std::min(m_size, k * m_step);
  std::int64_t end = std::min(m_size, begin + m_step);
  if (!m_lineBounded) {
    // Bytes before the segment give a hit begun there its reach, and a
    // word start its boundary.
    const std::int64_t from = k > 0 ? begin - m_overlap : 0;
    *range = {from, end - from, k == 0, end == m_size, 0};
    return true;
  }
  begin = LineCut(fd, begin);
  end = LineCut(fd, end);
  if (begin >= end) return false;
  // The line feed before the first line is read too, as the line's context.
  const std::int64_t from = begin > 0 ? begin - 1 : 0;
  *range = {from, end - from, begin == 0, end == m_size, static_cast<std::size_t>(begin - from)};
  return true;
}

bool SegmentCut::LinesOf(int fd, int k, std::int64_t* begin, std::int64_t* end) const {
  const std::int64_t at = std::min(m_size, k * m_step);
  *begin = LineCut(fd, at);
  *end = LineCut(fd, std::min(m_size, at + m_step));
  return *begin < *end;
}

std::int64_t SegmentCut::LineCut(int fd, std::int64_t at) const {
  if (at <= 0 || at >= m_size) return std::clamp<std::int64_t>(at, 0, m_size);
  std::vector<char> probe(kLineProbe);
  for (std::int64_t from = at - 1; from < m_size;) {
    const std::int64_t got = ReadOnceAt(fd, probe.data(), probe.size(), from);
    if (got <= 0) break;
    if (const void* lf = std::memchr(probe.data(), '\n', static_cast<std::size_t>(got)))
      return from + (static_cast<const char*>(lf) - probe.data()) + 1;
    from += got;
  }
  return m_size;
}

}  // namespace pellora
