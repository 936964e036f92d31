#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <vector>

#include "view/row_painter.h"

namespace pellora {

// What one paint of the view shows.
struct ViewPicture {
  std::int64_t topLine = 0;
  std::vector<ShownLine>* lines = nullptr;  // from the top line on
  bool lineNumbers = false;
  int gutterWidth = 0;   // pixels
  int gutterPlaces = 6;  // characters of a line number
  int xScroll = 0;
  std::int64_t selLo = 0;  // the line selection, both ends included
  std::int64_t selHi = 0;
  bool hasMark = false;
  std::int64_t markLine = 0;
  int markLeft = 0;  // pixels within the line text
  int markRight = 0;
  QColor textColor = Qt::black;
};

// The viewer's picture: gutter, line numbers, lines, selection and mark,
// its rows drawn by a row painter of the screen's font.
class ViewPainter {
 public:
  // Measures font as it draws on device (null: the screen).
  void SetFont(const QFont& font, const QPaintDevice* device) { m_rows.SetFont(font, device); }
  // The metrics and width questions that place a mark or a click.
  const RowPainter& Rows() const { return m_rows; }

  // The screen picture of the rows that meet update.
  void Paint(QPainter& painter, const QRect& update, const ViewPicture& picture) const;

  void FillGutter(QPainter& painter, const QRect& area, int lineX) const;
  // Exact inversion, so that two inversions of one place cancel.
  static void Invert(QPainter& painter, const QRect& area);

 private:
  // Gutter, its line and the white text area over area.
  void PaintBackground(QPainter& painter, const QRect& area, const ViewPicture& picture) const;

  RowPainter m_rows;
};

}  // namespace pellora
