#include "document/paginate.h"

#include <algorithm>
#include <array>

namespace pellora {
namespace {

// Lines placed and pages made between two yields.
constexpr std::int64_t kYieldSteps = 1 << 16;
constexpr std::size_t kBatch = 4096;

}  // namespace

std::size_t ListLineLengths::Fill(std::span<std::uint32_t> out) {
  std::size_t n = 0;
  while (n < out.size() && m_pos) {
    out[n++] = static_cast<std::uint32_t>(m_lines.GetNext(m_pos).size());
  }
  return n;
}

Pagination Paginate(LineLengths& lengths, std::int64_t rowsPerPage, int wrapCol,
                    const std::function<void()>& yield) {
  const std::int64_t capacity = std::max<std::int64_t>(1, rowsPerPage);
  Pagination result;
  result.starts.assign(2, PageStart{});
  // Lengths are read a batch at a time, so the virtual call is paid once per
  // batch and the loop over lines stays tight.
  std::array<std::uint32_t, kBatch> batch{};
  std::size_t filled = 0, next = 0;
  // Plain locals rather than a PageStart, whose address the table takes, so
  // they stay in registers across the loop.
  std::int64_t line = 0, row = 0;
  std::int64_t yieldedAt = 0, pagesSinceYield = 0;
  for (std::int64_t page = 1;; ++page) {
    std::int64_t rows = 0;
    for (;;) {
      if (next == filled) {
        filled = lengths.Fill(batch);
        next = 0;
        if (filled == 0) break;
      }
      const std::int64_t r = RowsOfLine(batch[next], wrapCol) - row;
      if (rows + r > capacity) {
        // Only a line longer than a whole page is cut; others wait for the next.
        if (rows == 0) row += capacity;
        break;
      }
      rows += r;
      ++line;
      row = 0;
      ++next;
    }
    result.starts.push_back({line, row});
    if (filled == 0) {
      result.lastPage = page;
      return result;
    }
    if (yield && line - yieldedAt + ++pagesSinceYield >= kYieldSteps) {
      yield();
      yieldedAt = line;
      pagesSinceYield = 0;
    }
  }
}

}  // namespace pellora
