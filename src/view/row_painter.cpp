#include "view/row_painter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/qt/display_text.h"

namespace pellora {
namespace {

// Characters laid out beyond the estimated right edge, for kerning and for
// the glyph that the edge cuts.
constexpr int kLayoutSlack = 4;

// Each font a painter takes gets its own number, which the lines it shapes
// keep.
std::atomic<std::uint64_t> g_lastFontId{0};

}  // namespace

int LineNumberPlaces(std::int64_t lineCount) {
  int places = 1;
  for (std::int64_t n = lineCount; n >= 10; n /= 10) ++places;
  return std::max(6, places);
}

RowPainter::RowPainter() : m_metrics(m_font) {
  SetFont(m_font, nullptr);
}

void RowPainter::SetFont(const QFont& font, const QPaintDevice* device) {
  m_font = font;
  m_deviceFont = device ? QFont(font, device) : font;
  m_metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
  m_rowHeight = std::max(1, m_metrics.height());
  m_aveCharWidth = std::max(1, m_metrics.averageCharWidth());
  m_maxCharWidth = std::max(1, m_metrics.maxWidth());
  m_ascent = m_metrics.ascent();
  m_glyphs.SetFont(font, device);
  m_fontId = ++g_lastFontId;
  // Advances are fractional: the estimate of how much of a line can show
  // must not round them up.
  QFontMetricsF exact = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
  qreal narrowest = m_maxCharWidth;
  for (char16_t c = 0x20; c < 0x7F; ++c) {
    narrowest = std::min(narrowest, exact.horizontalAdvance(QChar(c)));
  }
  m_minAsciiWidth = std::max<qreal>(0.5, std::floor(narrowest * 8) / 8);
}

QString RowPainter::DisplayText(std::string_view bytes) {
  QString text = DecodeLine(bytes);
  for (QChar& c : text) {
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  }
  return text;
}

bool RowPainter::IsFast(const QString& text) const {
  quint32 glyph = 0;
  qreal advance = 0;
  for (QChar c : text) {
    if (!m_glyphs.Find(c.unicode(), &glyph, &advance)) return false;
  }
  return true;
}

int RowPainter::PrefixWidth(const QString& text, int chars) const {
  chars = std::clamp(chars, 0, static_cast<int>(text.size()));
  if (chars == 0) return 0;
  if (!IsFast(text)) return m_metrics.horizontalAdvance(text, chars);
  quint32 glyph = 0;
  qreal advance = 0, x = 0;
  for (int i = 0; i < chars; ++i) {
    m_glyphs.Find(text[i].unicode(), &glyph, &advance);
    x += advance;
  }
  return static_cast<int>(std::lround(x));
}

// Text lines put each glyph on a whole pixel, which draws them much faster
// than at fractions of one; a glyph's left edge is then exactly the rounded
// width of the text before it. Numbers keep the exact places.
void RowPainter::Shape(ShownLine& line, bool wholePixels) const {
  line.shapedFor = m_fontId;
  line.glyphs.clear();
  line.positions.clear();
  line.fast = IsFast(line.text);
  if (!line.fast) return;
  line.glyphs.reserve(line.text.size());
  line.positions.reserve(line.text.size());
  quint32 glyph = 0;
  qreal advance = 0, x = 0;
  for (QChar c : line.text) {
    m_glyphs.Find(c.unicode(), &glyph, &advance);
    line.glyphs.push_back(glyph);
    line.positions.push_back(QPointF(wholePixels ? std::round(x) : x, 0));
    x += advance;
  }
}

int RowPainter::CharAt(const QString& text, int x) const {
  if (x <= 0 || text.isEmpty()) return 0;
  // Prefix widths grow with the prefix, so the first right edge at or past x
  // is found by halving; the last character stands for anything beyond.
  int lo = 0;
  int hi = static_cast<int>(text.size()) - 1;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (PrefixWidth(text, mid + 1) >= x) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

int RowPainter::CharsToReach(const QString& text, int width) const {
  if (width <= 0) return 0;
  // A lower bound of every advance: ASCII characters are at least the
  // narrowest of them wide, anything else counts as nothing.
  const int n = static_cast<int>(text.size());
  qreal reached = 0;
  for (int i = 0; i < n; ++i) {
    if (reached >= width) return std::min(n, i + kLayoutSlack);
    if (text[i].unicode() < 0x80) reached += m_minAsciiWidth;
  }
  return n;
}

void RowPainter::DrawNumber(QPainter& painter, QPoint topLeft, std::int64_t number,
                            int places) const {
  ShownLine shown;
  shown.text = QStringLiteral("%1").arg(number, places);
  Shape(shown, false);
  DrawLine(painter, topLeft, shown, topLeft.x(), std::numeric_limits<int>::max());
}

void RowPainter::DrawLine(QPainter& painter, QPoint topLeft, ShownLine& line, int clipLeft,
                          int clipRight) const {
  if (line.shapedFor != m_fontId) Shape(line, true);
  const QPointF origin(topLeft.x(), topLeft.y() + m_ascent);
  if (!line.fast) {
    DrawShaped(painter, origin, line.text, clipRight);
    return;
  }
  // Only the glyphs that can reach the clip: a glyph's ink stays within the
  // widest advance of the font around its place.
  const qreal from = clipLeft - origin.x() - m_maxCharWidth;
  const qreal to = clipRight - origin.x() + m_maxCharWidth;
  auto begin = std::lower_bound(line.positions.cbegin(), line.positions.cend(), from,
                                [](const QPointF& p, qreal x) { return p.x() < x; });
  auto end = std::upper_bound(begin, line.positions.cend(), to,
                              [](qreal x, const QPointF& p) { return x < p.x(); });
  const auto first = static_cast<qsizetype>(begin - line.positions.cbegin());
  const auto count = static_cast<qsizetype>(end - begin);
  if (count <= 0) return;
  QGlyphRun run;
  run.setRawFont(m_glyphs.RawFont());
  if (first == 0 && count == line.glyphs.size()) {
    run.setGlyphIndexes(line.glyphs);
    run.setPositions(line.positions);
  } else {
    run.setGlyphIndexes(line.glyphs.mid(first, count));
    run.setPositions(line.positions.mid(first, count));
  }
  painter.drawGlyphRun(origin, run);
}

void RowPainter::DrawShaped(QPainter& painter, QPointF origin, const QString& text,
                            int right) const {
  int chars = CharsToReach(text, right - static_cast<int>(origin.x()));
  if (chars <= 0) return;
  QTextLayout layout(chars < text.size() ? text.left(chars) : text, m_deviceFont);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  layout.draw(&painter, QPointF(origin.x(), origin.y() - m_ascent));
}

}  // namespace pellora
