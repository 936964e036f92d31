/*
 * Draws the visible lines through an image kept for each row. Paint fills the space below the last
 * line, has RenderRow redraw a row whose stored look no longer matches, copies its image to the
 * window and inverts the selection and the mark on top. The inversions stay out of the images, so
 * moving a selection renders no row again. SetFont supplies the measures that the width estimates
 * and row positions rest on.
 */
#include "view/line_painter.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/display_text.h"

namespace pellora {
namespace {

const QColor kGutterGray(192, 192, 192);

// Characters laid out beyond the estimated right edge, for kerning and for
// the glyph that the edge cuts.
constexpr int kLayoutSlack = 4;

}  // namespace

LinePainter::LinePainter() : m_metrics(m_font) {
  SetFont(m_font, nullptr);
}

void LinePainter::SetFont(const QFont& font, const QPaintDevice* device) {
  m_font = font;
  m_metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
  m_rowHeight = std::max(1, m_metrics.height());
  m_aveCharWidth = std::max(1, m_metrics.averageCharWidth());
  m_maxCharWidth = std::max(1, m_metrics.maxWidth());
  m_ascent = m_metrics.ascent();
  // Advances are fractional: the estimate of how much of a line can show
  // must not round them up.
  QFontMetricsF exact = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
  qreal narrowest = m_maxCharWidth;
  for (char16_t c = 0x20; c < 0x7F; ++c) {
    narrowest = std::min(narrowest, exact.horizontalAdvance(QChar(c)));
  }
  // Rounded down to eighths, so 7.3 becomes 7.25; the minimum of 0.5 keeps the sum in CharsToReach
  // growing even if the font reports a zero advance.
  m_minAsciiWidth = std::max<qreal>(0.5, std::floor(narrowest * 8) / 8);
}

QString LinePainter::DisplayText(std::string_view bytes) {
  QString text = DecodeLine(bytes);
  for (QChar& c : text) {
    // Replaced one for one, so character positions stay those of the decoded line; a tab still
    // present here becomes a single blank.
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  }
  return text;
}

// A negative count gives 0, and one past the end gives the width of the whole text.
int LinePainter::PrefixWidth(const QString& text, int chars) const {
  chars = std::clamp(chars, 0, static_cast<int>(text.size()));
  return chars == 0 ? 0 : m_metrics.horizontalAdvance(text, chars);
}

int LinePainter::CharAt(const QString& text, int x) const {
  if (x <= 0 || text.isEmpty()) return 0;
  // Prefix widths grow with the prefix, so the first right edge at or past x
  // is found by halving; the last character stands for anything beyond.
  int lo = 0;
  int hi = static_cast<int>(text.size()) - 1;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    // With right edges at 10, 20 and 30 and x = 20, mid 1 reaches x and hi becomes 1; mid 0 falls
    // short and lo becomes 1, the answer. hi keeps mid since that may be the character sought.
    if (PrefixWidth(text, mid + 1) >= x) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

int LinePainter::CharsToReach(const QString& text, int width) const {
  if (width <= 0) return 0;
  // A lower bound of every advance: ASCII characters are at least the
  // narrowest of them wide, anything else counts as nothing.
  const int n = static_cast<int>(text.size());
  qreal reached = 0;
  for (int i = 0; i < n; ++i) {
    // With a narrowest width of 5 and a width of 12, the sum is 15 at i = 3, so a long ASCII line
    // is cut to 7 characters.
    if (reached >= width) return std::min(n, i + kLayoutSlack);
    if (text[i].unicode() < 0x80) reached += m_minAsciiWidth;
  }
  return n;
}

void LinePainter::FillGutter(QPainter& painter, const QRect& area, int lineX) const {
  painter.fillRect(area, kGutterGray);
  painter.fillRect(QRect(lineX, area.y(), 1, area.height()), Qt::black);
}

void LinePainter::DrawNumber(QPainter& painter, QPoint topLeft, std::int64_t number,
                             int places) const {
  // drawText places text by its baseline, hence the ascent added to the top.
  painter.drawText(QPoint(topLeft.x(), topLeft.y() + m_ascent),
                   QStringLiteral("%1").arg(number, places));
}

void LinePainter::DrawText(QPainter& painter, QPoint topLeft, const QString& text,
                           int right) const {
  int chars = CharsToReach(text, right - topLeft.x());
  if (chars <= 0) return;
  painter.drawText(QPoint(topLeft.x(), topLeft.y() + m_ascent),
                   chars < text.size() ? text.left(chars) : text);
}

void LinePainter::Invert(QPainter& painter, const QRect& area) {
  if (area.isEmpty()) return;
  QPainter::CompositionMode mode = painter.compositionMode();
  // This mode flips what is already there and ignores the brush, so the black below has no effect
  // on the result.
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.fillRect(area, Qt::black);
  painter.setCompositionMode(mode);
}

void LinePainter::PaintBackground(QPainter& painter, const QRect& area,
                                  const ViewPicture& picture) const {
  int left = -picture.xScroll;
  const int right = area.x() + area.width();
  if (picture.lineNumbers) {
    // A gutter of 50 scrolled by 20 is gray from -20 through 29, has its black line at 30 and
    // white from 31. RenderRow and Paint start the text at that same pixel.
    const int lineX = picture.gutterWidth - picture.xScroll;
    FillGutter(painter, QRect(left, area.y(), lineX - left, area.height()), lineX);
    left = lineX + 1;
  }
  painter.fillRect(QRect(left, area.y(), right - left, area.height()), Qt::white);
}

void LinePainter::RenderRow(ShownLine& line, std::int64_t number, const RowLook& look,
                            const ViewPicture& picture) const {
  const int textLeft =
      picture.lineNumbers ? picture.gutterWidth - picture.xScroll + 1 : -picture.xScroll;
  int chars = CharsToReach(line.text, look.width - textLeft);
  QTextLayout layout(chars < line.text.size() ? line.text.left(chars) : line.text, m_font);
  layout.beginLayout();
  QTextLine text = layout.createLine();
  layout.endLayout();
  // The row's pixels end where its ink does; the white beyond is filled
  // straight onto the window.
  int inkRight = textLeft;
  // The extra width of one widest character leaves room for ink that reaches past the last
  // advance.
  if (chars > 0) inkRight += static_cast<int>(std::ceil(text.naturalTextWidth())) + m_maxCharWidth;
  // Text scrolled out to the left gives 0: at an offset of -300, with 200 of text and 20 of slack,
  // the right edge is -80. Text too long for the window stops at its width.
  const int width = std::clamp(std::max(inkRight, textLeft), 0, look.width);
  // Stored before the early return, so a row without pixels also counts as drawn and is not laid
  // out again at each paint.
  line.look = look;
  line.drawn = true;
  line.row = QImage();
  if (width == 0) return;

  // Sized in device pixels; once the ratio is set, the painter works in the same logical
  // coordinates as the window.
  QImage row(QSize(width, m_rowHeight) * look.pixelRatio, QImage::Format_RGB32);
  row.setDevicePixelRatio(look.pixelRatio);
  QPainter painter(&row);
  painter.setFont(m_font);
  PaintBackground(painter, QRect(0, 0, width, m_rowHeight), picture);
  if (picture.lineNumbers) {
    painter.setPen(Qt::black);
    DrawNumber(painter, QPoint(-picture.xScroll, 0), number, picture.gutterPlaces);
  }
  painter.setPen(QColor(look.textColor));
  if (chars > 0) layout.draw(&painter, QPointF(textLeft, 0));
  // The painter has to let go of the image before it is moved into the line.
  painter.end();
  line.row = std::move(row);
}

void LinePainter::Paint(QPainter& painter, const QRect& update, const ViewPicture& picture) const {
  const int h = m_rowHeight;
  const int top = update.y();
  const int bottom = update.y() + update.height();  // exclusive, like right
  const int right = update.x() + update.width();
  std::vector<ShownLine>& lines = *picture.lines;
  // With no lines this is -1: the row loop does not run and the blank area covers the whole
  // update.
  const int last = static_cast<int>(lines.size()) - 1;
  const int firstRow = top > 0 ? top / h : 0;
  const int lastRow = std::min(last, bottom > 0 ? bottom / h : 0);

  // Below the last line: the gutter without numbers, white text area.
  const int blankTop = std::max(top, (last + 1) * h);
  if (blankTop < bottom) {
    PaintBackground(painter, QRect(update.x(), blankTop, update.width(), bottom - blankTop),
                    picture);
  }
  RowLook look{picture.xScroll,
               picture.width,
               picture.lineNumbers,
               picture.gutterWidth,
               picture.gutterPlaces,
               picture.textColor.rgb(),
               painter.device()->devicePixelRatioF()};
  const int textLeft =
      picture.lineNumbers ? picture.gutterWidth - picture.xScroll + 1 : -picture.xScroll;
  for (int i = firstRow; i <= lastRow; ++i) {
    ShownLine& line = lines[static_cast<std::size_t>(i)];
    // The look built above carries neither text, font nor line number, so whoever changes one of
    // these for a line has to reset drawn.
    if (!line.drawn || !(line.look == look)) {
      RenderRow(line, picture.topLine + i + 1, look, picture);
    }
    const int drawnRight = line.row.isNull() ? 0 : line.row.width();
    if (drawnRight > 0) painter.drawImage(QPoint(0, i * h), line.row);
    if (drawnRight < right) {
      QRect blank(drawnRight, i * h, right - drawnRight, h);
      if (drawnRight == 0) {
        PaintBackground(painter, blank, picture);
      } else {
        painter.fillRect(blank, Qt::white);
      }
    }
    std::int64_t index = picture.topLine + i;
    if (picture.selLo <= index && index <= picture.selHi) {
      // The row was just painted in plain colors, so one inversion gives the selected look; the
      // gutter to the left keeps its own.
      Invert(painter, QRect(textLeft, i * h, right - textLeft, h));
    }
  }
  if (picture.hasMark && picture.topLine <= picture.markLine &&
      picture.markLine <= picture.topLine + last) {
    const int x0 = picture.gutter - picture.xScroll;
    const int y = static_cast<int>(picture.markLine - picture.topLine) * h;
    // Comes after the selection, so a mark inside a selected line is flipped back and stands out
    // from it.
    Invert(painter, QRect(x0 + picture.markLeft, y, picture.markRight - picture.markLeft, h));
  }
}

}  // namespace pellora
