#include "document/paginate.h"

#include <algorithm>
#include <array>

namespace pellora {
namespace {

// Lines placed and pages made between two yields.
constexpr std::uint32_t kYieldSteps = 1 << 16;

// Lengths read ahead in batches, so a virtual call is paid once per batch.
class LengthCursor {
 public:
  explicit LengthCursor(LineLengths& lengths) : m_lengths(lengths) {}
  // False at the end of the lines.
  bool Peek(std::uint32_t* length) {
    if (m_next == m_filled) {
      m_filled = m_lengths.Fill(m_batch);
      m_next = 0;
      if (m_filled == 0) return false;
    }
    *length = m_batch[m_next];
    return true;
  }
  void Advance() { ++m_next; }

 private:
  LineLengths& m_lengths;
  std::array<std::uint32_t, 4096> m_batch{};
  std::size_t m_filled = 0;
  std::size_t m_next = 0;
};

}  // namespace

std::int64_t RowsOfLine(std::size_t length, int wrapCol) {
  if (wrapCol <= 0 || length == 0) return 1;
  const auto w = static_cast<std::size_t>(wrapCol);
  return static_cast<std::int64_t>((length + w - 1) / w);
}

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
  LengthCursor cursor(lengths);
  PageStart at;
  std::uint32_t length = 0;
  std::uint32_t steps = 0;
  auto step = [&] {
    if (yield && ++steps % kYieldSteps == 0) yield();
  };
  for (std::int64_t page = 1;; ++page) {
    std::int64_t rows = 0;
    while (cursor.Peek(&length)) {
      const std::int64_t r = RowsOfLine(length, wrapCol) - at.row;
      if (rows + r > capacity) {
        // Only a line longer than a whole page is cut; others wait for the next.
        if (rows == 0) at.row += capacity;
        break;
      }
      rows += r;
      ++at.line;
      at.row = 0;
      cursor.Advance();
      step();
    }
    result.starts.push_back(at);
    step();
    if (!cursor.Peek(&length)) {
      result.lastPage = page;
      return result;
    }
  }
}

}  // namespace pellora
