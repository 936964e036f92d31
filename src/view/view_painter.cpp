/*
 * Paints the visible rows in layers: background first, then each row's number and text, and last
 * the inversions for selection and mark, which need finished pixels beneath them. Row i starts at
 * y = i * RowHeight(), so y 0 is the top of topLine. The gutter scrolls sideways with the text,
 * since both are shifted left by xScroll.
 */
#include "view/view_painter.h"

#include <algorithm>

namespace pellora {
namespace {

const QColor kGutterGray(192, 192, 192);

}  // namespace

void ViewPainter::FillGutter(QPainter& painter, const QRect& area, int lineX) const {
  painter.fillRect(area, kGutterGray);
  painter.fillRect(QRect(lineX, area.y(), 1, area.height()), Qt::black);
}

void ViewPainter::Invert(QPainter& painter, const QRect& area) {
  if (area.isEmpty()) return;
  QPainter::CompositionMode mode = painter.compositionMode();
  // This mode flips the pixels already there whatever the brush, so black is only a filler. The
  // old mode must come back, or later fills would invert too.
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.fillRect(area, Qt::black);
  painter.setCompositionMode(mode);
}

void ViewPainter::PaintBackground(QPainter& painter, const QRect& area,
                                  const ViewPicture& picture) const {
  int left = -picture.xScroll;
  const int right = area.x() + area.width();
  if (picture.lineNumbers) {
    const int lineX = picture.gutterWidth - picture.xScroll;
    // With xScroll 10 and gutterWidth 60, gray covers -10 to 49, the black line is at 50 and white
    // starts at 51.
    FillGutter(painter, QRect(left, area.y(), lineX - left, area.height()), lineX);
    left = lineX + 1;
  }
  painter.fillRect(QRect(left, area.y(), right - left, area.height()), Qt::white);
}

void ViewPainter::Paint(QPainter& painter, const QRect& update, const ViewPicture& picture) const {
  const int h = m_rows.RowHeight();
  const int top = update.y();
  const int bottom = update.y() + update.height();  // exclusive, like right
  const int right = update.x() + update.width();
  std::vector<ShownLine>& lines = *picture.lines;
  const int last = static_cast<int>(lines.size()) - 1;
  const int firstRow = top > 0 ? top / h : 0;
  // With h 16, an update from y 20 to 50 draws rows 1 to 3. Without lines, last is -1 and the loop
  // does not run.
  const int lastRow = std::min(last, bottom > 0 ? bottom / h : 0);
  const int textLeft =
      picture.lineNumbers ? picture.gutterWidth - picture.xScroll + 1 : -picture.xScroll;

  PaintBackground(painter, update, picture);
  for (int i = firstRow; i <= lastRow; ++i) {
    ShownLine& line = lines[static_cast<std::size_t>(i)];
    if (picture.lineNumbers) {
      painter.setPen(Qt::black);
      // The clip ends just before the gutter's black line, so a number cannot paint over it.
      painter.setClipRect(QRect(update.x(), i * h, textLeft - 1 - update.x(), h));
      m_rows.DrawNumber(painter, QPoint(-picture.xScroll, i * h), picture.topLine + i + 1,
                        picture.gutterPlaces);
    }
    painter.setPen(picture.textColor);
    const int clipLeft = std::max(update.x(), textLeft);
    painter.setClipRect(QRect(clipLeft, i * h, right - clipLeft, h));
    m_rows.DrawLine(painter, QPoint(textLeft, i * h), line, clipLeft, right);
    // A clip left on would cut the mark's inversion below to the last row drawn.
    painter.setClipping(false);
    std::int64_t index = picture.topLine + i;
    if (picture.selLo <= index && index <= picture.selHi) {
      Invert(painter, QRect(textLeft, i * h, right - textLeft, h));
    }
  }
  // A mark on a selected line is inverted twice and so shows in its normal colors.
  if (picture.hasMark && picture.topLine <= picture.markLine &&
      picture.markLine <= picture.topLine + last) {
    const int x0 = (picture.lineNumbers ? picture.gutterWidth : 0) - picture.xScroll;
    const int y = static_cast<int>(picture.markLine - picture.topLine) * h;
    Invert(painter, QRect(x0 + picture.markLeft, y, picture.markRight - picture.markLeft, h));
  }
}

}  // namespace pellora
