#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "document/file_buf.h"
#include "document/paginate.h"
#include "view/row_painter.h"

namespace pellora {

// What a printout shows besides the lines.
struct PrintOptions {
  bool lineNumbers = false;
  double leftMarginInches = 0;
  int wrapCol = 0;  // 0: long lines run off the page
  // The header's name and the file's last-modified local time; none: no header.
  std::optional<std::string> headerName;
  std::tm modified{};
};

// Pages of a document on a printer: the header, the numbers and the wrapped
// rows, drawn by a row painter of the printer's own resolution.
class PrintPainter {
 public:
  // font is the one to print in, its size already right for the printer;
  // pageHeight is the drawable height in device pixels.
  void Begin(const QFont& font, const QPaintDevice* device, int pageHeight);
  // Rows of text a page holds, the header's two rows not counted.
  std::int64_t RowsPerPage() const { return m_rowsPerPage; }
  const RowPainter& Rows() const { return m_rows; }

  // "file:%s %i/%i/%i %i:%i:%i   page:%d ", the name shortened in its middle
  // until the line is no wider than width.
  QString HeaderText(const std::string& name, const std::tm& modified, std::int64_t page,
                     int width) const;

  // Draws page (from 1) of pages into area; dpiX places the left margin.
  void PrintPage(QPainter& painter, QRect area, int dpiX, const CFileBuf& doc,
                 const Pagination& pages, std::int64_t page, const PrintOptions& options) const;

 private:
  void DrawRows(QPainter& painter, QPoint at, const std::string& line, std::int64_t from,
                std::int64_t to, int wrapCol) const;

  RowPainter m_rows;
  std::int64_t m_rowsPerPage = 1;
};

}  // namespace pellora
