#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "document/line_list.h"

namespace pellora {

// Where a printed page begins: a line and the row of it the page starts
// with, above 0 only when a line too long for one page goes on from the page
// before (its number is printed once, on its first row).
struct PageStart {
  std::int64_t line = 0;
  std::int64_t row = 0;
  bool operator==(const PageStart&) const = default;
};

// Rows a line of length bytes takes when wrapped at wrapCol (0: no wrapping):
// at least one, so an empty line prints as an empty row. Most lines are
// shorter than the column and take no division.
inline std::int64_t RowsOfLine(std::size_t length, int wrapCol) {
  const auto w = static_cast<std::size_t>(wrapCol);
  if (wrapCol <= 0 || length <= w) return 1;
  return static_cast<std::int64_t>((length + w - 1) / w);
}

// The lengths of a document's lines in order, a batch at a time, so that
// pagination never holds the lines themselves.
class LineLengths {
 public:
  virtual ~LineLengths() = default;
  // Up to out.size() lengths of the lines that follow; 0 at the end.
  virtual std::size_t Fill(std::span<std::uint32_t> out) = 0;
};

// The lengths of the lines of a list, walked from its head.
class ListLineLengths final : public LineLengths {
 public:
  explicit ListLineLengths(const CLStringList& lines)
      : m_lines(lines), m_pos(lines.GetHeadPosition()) {}
  std::size_t Fill(std::span<std::uint32_t> out) override;

 private:
  const CLStringList& m_lines;
  POSITION m_pos;
};

struct Pagination {
  // starts[p] is where page p begins (pages from 1; entry 0 is not used) and
  // starts[lastPage + 1] is the end of the document.
  std::vector<PageStart> starts;
  std::int64_t lastPage = 0;
};

// Breaks the lines into pages of rowsPerPage rows of text (fewer than 1 is
// taken as 1). A line goes to the next page when it does not fit on what is
// left of this one, and is cut across pages when it needs more rows than a
// page holds, so pagination always ends. A document without lines is one
// empty page. yield, when given, is called every few ten thousand lines or
// pages.
Pagination Paginate(LineLengths& lengths, std::int64_t rowsPerPage, int wrapCol,
                    const std::function<void()>& yield = {});

}  // namespace pellora
