#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <string_view>

#include "view/glyph_cache.h"

namespace pellora {

// One document line (or one row of it) as it is drawn: the decoded text and,
// once drawn, its glyphs placed along the line, so a repaint only copies
// glyphs.
struct ShownLine {
  QString text;
  // The font and device the glyphs below were made for (0: not shaped): a
  // painter of another font or resolution shapes the text again.
  std::uint64_t shapedFor = 0;
  bool fast = false;  // every character has a glyph of the font's own
  QList<quint32> glyphs;
  QList<QPointF> positions;  // left edge of each glyph on the baseline
};

// Places of the widest line number of a document of lineCount lines: six
// as long as they suffice, more from a million lines on, so no number is cut.
int LineNumberPlaces(std::int64_t lineCount);

// Draws rows of document text in one font on one kind of device (the
// screen, a printer): its metrics and glyph table are those of that device.
class RowPainter {
 public:
  RowPainter();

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

  // number right-aligned in places characters, at its exact advances.
  void DrawNumber(QPainter& painter, QPoint topLeft, std::int64_t number, int places) const;
  // Draws the line with its left edge at topLeft, only what lies between
  // clipLeft and clipRight.
  void DrawLine(QPainter& painter, QPoint topLeft, ShownLine& line, int clipLeft,
                int clipRight) const;

 private:
  // True when every character of text has a glyph of the font's own; then
  // widths add up from the cache, else they come from the shaping engine.
  bool IsFast(const QString& text) const;
  void Shape(ShownLine& line, bool wholePixels) const;
  int CharsToReach(const QString& text, int width) const;
  void DrawShaped(QPainter& painter, QPointF origin, const QString& text, int right) const;

  QFont m_font;
  QFont m_deviceFont;  // m_font at the device's resolution, for the shaping engine
  QFontMetrics m_metrics;
  std::uint64_t m_fontId = 0;  // this painter's font on its device
  int m_rowHeight = 1;
  int m_aveCharWidth = 1;
  int m_maxCharWidth = 1;
  qreal m_minAsciiWidth = 1;
  int m_ascent = 0;
  GlyphCache m_glyphs;
};

}  // namespace pellora
