#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "view/glyph_cache.h"

namespace pellora {

// One document line as it is drawn: the decoded text and, once drawn, its
// glyphs placed along the line, so a repaint only copies glyphs.
struct ShownLine {
  QString text;
  bool shaped = false;  // glyphs and positions below belong to text and the font
  bool fast = false;    // every character has a glyph of the font's own
  QList<quint32> glyphs;
  QList<QPointF> positions;  // left edge of each glyph on the baseline
  qreal width = 0;           // of the whole line
};

// What one paint of the view shows.
struct ViewPicture {
  std::int64_t topLine = 0;
  std::vector<ShownLine>* lines = nullptr;  // from the top line on
  bool lineNumbers = false;
  int gutterWidth = 0;   // pixels
  int gutterPlaces = 6;  // characters of a line number
  int gutter = 0;        // gutterWidth when numbers are on, else 0
  int xScroll = 0;
  int width = 0;           // of the window: a row is drawn across all of it
  std::int64_t selLo = 0;  // the line selection, both ends included
  std::int64_t selHi = 0;
  bool hasMark = false;
  std::int64_t markLine = 0;
  int markLeft = 0;  // pixels within the line text
  int markRight = 0;
  QColor textColor = Qt::black;
};

// Draws gutter, line numbers, lines, selection and mark onto any QPainter,
// and answers the width questions that place a mark or a click.
class LinePainter {
 public:
  LinePainter();

  // Measures font as it draws on device (null: the screen).
  void SetFont(const QFont& font, const QPaintDevice* device);
  const QFont& Font() const { return m_font; }
  int RowHeight() const { return m_rowHeight; }
  int AveCharWidth() const { return m_aveCharWidth; }
  int MaxCharWidth() const { return m_maxCharWidth; }

  // Document bytes as drawn: decoded, control characters shown as blanks.
  static QString DisplayText(std::string_view bytes);
  // Width in pixels of the first chars characters of text, as drawn.
  int PrefixWidth(const QString& text, int chars) const;
  // The character whose right edge is the first at or right of x; the last
  // one when the click is right of the text; 0 for x <= 0.
  int CharAt(const QString& text, int x) const;

  // The screen picture of the rows that meet update.
  void Paint(QPainter& painter, const QRect& update, const ViewPicture& picture) const;

  void FillGutter(QPainter& painter, const QRect& area, int lineX) const;
  void DrawNumber(QPainter& painter, QPoint topLeft, std::int64_t number, int places) const;
  // Draws the line with its left edge at topLeft, only what lies between
  // clipLeft and clipRight.
  void DrawLine(QPainter& painter, QPoint topLeft, ShownLine& line, int clipLeft,
                int clipRight) const;
  // Exact inversion, so that two inversions of one place cancel.
  static void Invert(QPainter& painter, const QRect& area);

 private:
  // True when every character of text has a glyph of the font's own; then
  // widths add up from the cache, else they come from the shaping engine.
  bool IsFast(const QString& text) const;
  void Shape(ShownLine& line, bool wholePixels) const;
  int CharsToReach(const QString& text, int width) const;
  void DrawShaped(QPainter& painter, QPointF origin, const QString& text, int right) const;
  // Gutter, its line and the white text area over area.
  void PaintBackground(QPainter& painter, const QRect& area, const ViewPicture& picture) const;

  QFont m_font;
  QFontMetrics m_metrics;
  int m_rowHeight = 1;
  int m_aveCharWidth = 1;
  int m_maxCharWidth = 1;
  qreal m_minAsciiWidth = 1;
  int m_ascent = 0;
  GlyphCache m_glyphs;
};

}  // namespace pellora
