/*
 * Draws one page of a document at a time through a row painter measured for the output device.
 * Begin sets the font and the rows a page holds, and PrintPage relies on both. PrintPage takes the
 * stretch between two neighbouring page starts, draws the header if one is asked for, then passes
 * each line's rows to DrawRows, which cuts them out of the line by byte offset.
 */
#include "view/print_painter.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace pellora {
namespace {

QString FormatHeader(const QString& name, const std::tm& t, std::int64_t page) {
  // std::tm counts months from 0 and years from 1900, hence the additions. Nothing is padded: five
  // past nine shows as 9:5:0.
  return QStringLiteral("file:%1 %2/%3/%4 %5:%6:%7   page:%8 ")
      .arg(name)
      .arg(t.tm_mon + 1)
      .arg(t.tm_mday)
      .arg(t.tm_year + 1900)
      .arg(t.tm_hour)
      .arg(t.tm_min)
      .arg(t.tm_sec)
      .arg(page);
}

}  // namespace

void PrintPainter::Begin(const QFont& font, const QPaintDevice* device, int pageHeight) {
  // The row height used below belongs to this font, so it is set first. A page 3000 high with rows
  // of 50 gives 60 - 2 = 58 rows; a page under three rows high still gets 1.
  m_rows.SetFont(font, device);
  // One row short of the page, and one more for the row that may not fit.
  m_rowsPerPage = std::max<std::int64_t>(1, pageHeight / m_rows.RowHeight() - 2);
}

QString PrintPainter::HeaderText(const std::string& name, const std::tm& modified,
                                 std::int64_t page, int width) const {
  const QString full = RowPainter::DisplayText(name);
  // An odd character goes to the front: keeping 5 of "abcdefgh" gives "abc...gh".
  auto shortened = [&](qsizetype keep) {
    if (keep >= full.size()) return full;
    const qsizetype head = (keep + 1) / 2;
    return full.left(head) + QStringLiteral("...") + full.right(keep - head);
  };
  auto fits = [&](const QString& text) {
    return m_rows.PrefixWidth(text, static_cast<int>(text.size())) <= width;
  };
  if (fits(FormatHeader(full, modified, page))) return FormatHeader(full, modified, page);
  // The most of the name's both ends that lets the date and page show whole.
  qsizetype lo = 0, hi = full.size() - 1;
  // lo is 0 or a count known to fit. mid rounds up so that lo = mid makes progress: with lo 3 and
  // hi 4, rounding down would give 3 again and loop forever.
  while (lo < hi) {
    const qsizetype mid = lo + (hi - lo + 1) / 2;
    if (fits(FormatHeader(shortened(mid), modified, page))) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  // If not even "..." fits, lo is still 0 and the header comes out wider than width.
  return FormatHeader(shortened(lo), modified, page);
}

void PrintPainter::DrawRows(QPainter& painter, QPoint at, const std::string& line,
                            std::int64_t from, std::int64_t to, int wrapCol) const {
  const std::string_view bytes(line);
  for (std::int64_t i = from; i < to; ++i) {
    ShownLine row;
    if (wrapCol <= 0) {
      row.text = RowPainter::DisplayText(bytes);
    } else {
      // Wrapping counts bytes, before decoding: at column 80, row 2 starts at byte 160. The clamp
      // to the line's size matters because substr throws for a start past the end.
      const auto offset = static_cast<std::size_t>(i) * static_cast<std::size_t>(wrapCol);
      row.text = RowPainter::DisplayText(
          bytes.substr(std::min(offset, bytes.size()), static_cast<std::size_t>(wrapCol)));
    }
    m_rows.DrawLine(painter, at, row, at.x(), std::numeric_limits<int>::max());
    at.ry() += m_rows.RowHeight();
  }
}

void PrintPainter::PrintPage(QPainter& painter, QRect area, int dpiX, const CFileBuf& doc,
                             const Pagination& pages, std::int64_t page,
                             const PrintOptions& options) const {
  if (page < 1 || page > pages.lastPage) return;
  // starts is indexed by the page number itself and must reach lastPage + 1, the entry that ends
  // the last page.
  const PageStart start = pages.starts[static_cast<std::size_t>(page)];
  const PageStart end = pages.starts[static_cast<std::size_t>(page) + 1];
  painter.setFont(m_rows.Font());
  painter.setPen(Qt::black);
  // At 600 dpi, a margin of 0.25 inches moves the left edge by 150 pixels.
  area.setLeft(area.left() + static_cast<int>(dpiX * options.leftMarginInches));
  if (options.headerName) {
    const QString header =
        HeaderText(*options.headerName, options.modified, page, area.right() - area.left());
    ShownLine shown;
    shown.text = header;
    m_rows.DrawLine(painter, area.topLeft(), shown, area.left(), std::numeric_limits<int>::max());
    // One row for the header and one left blank below it.
    area.setTop(area.top() + 2 * m_rows.RowHeight());
  }
  const int places = LineNumberPlaces(doc.GetLineCount());
  // The extra character separates the number from the text.
  const int gutter = options.lineNumbers ? (places + 1) * m_rows.AveCharWidth() : 0;
  std::vector<std::string> lines;
  const std::int64_t wanted = std::min<std::int64_t>(end.line - start.line, m_rowsPerPage);
  if (doc.GetLineCount() > 0) doc.GetLines(start.line, static_cast<int>(wanted), lines);
  QPoint at = area.topLeft();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::int64_t index = start.line + static_cast<std::int64_t>(k);
    if (index > end.line) break;
    // Only the page's first line can begin partway, when its earlier rows went on the page before.
    const std::int64_t from = index == start.line ? start.row : 0;
    const std::int64_t to =
        index == end.line ? end.row : RowsOfLine(lines[k].size(), options.wrapCol);
    // end.row is exclusive, so 0 means that the end line belongs wholly to the next page.
    if (from >= to) break;
    // A line continued from the previous page gets no second number.
    if (options.lineNumbers && from == 0) {
      m_rows.DrawNumber(painter, at, index + 1, places);
    }
    DrawRows(painter, QPoint(at.x() + gutter, at.y()), lines[k], from, to, options.wrapCol);
    at.ry() += static_cast<int>(to - from) * m_rows.RowHeight();
  }
}

}  // namespace pellora
