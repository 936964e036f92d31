#include "panes/sts_mtr.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "panes/command_table.h"

namespace pellora {
namespace {

constexpr int kTopLine = 1;  // the border line along the top of the bar
constexpr int kMargin = 2;   // around and between the panes
constexpr int kTextInset = 3;

const QColor kShadow(128, 128, 128);
const QColor kMeter(0, 255, 0);

// A pane's sunken border, drawn on the rectangle's outermost pixels.
void DrawSunkenFrame(QPainter& painter, const QRect& r) {
  painter.setPen(kShadow);
  painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
  painter.drawLine(r.left(), r.top(), r.right(), r.top());
  painter.setPen(Qt::white);
  painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
  painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
}

// text in at most width pixels: a trailing "[...]" stays whole and the part
// before it is elided in the middle, where a path is least telling.
QString ElideKeepingPosition(const QString& text, const QFontMetrics& fm, int width) {
  if (fm.horizontalAdvance(text) <= width) return text;
  const qsizetype open = text.lastIndexOf(QLatin1Char('['));
  if (open < 0 || !text.endsWith(QLatin1Char(']'))) {
    return fm.elidedText(text, Qt::ElideMiddle, width);
  }
  const QString position = text.mid(open);
  const QString name = text.left(open);
  // Kerning across the join can cost a pixel or two more than the parts.
  for (int room = width - fm.horizontalAdvance(position); room > 0; --room) {
    QString shown = fm.elidedText(name, Qt::ElideMiddle, room) + position;
    if (fm.horizontalAdvance(shown) <= width) return shown;
  }
  return position;
}

}  // namespace

CStsMtr::CStsMtr(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  // Only what a paint names is drawn, so a running meter keeps the pane's
  // border and the position text around its bar.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(this, &QStatusBar::messageChanged, this, [this] { update(PaneRect(0)); });
}

void CStsMtr::SetPercent(int n) {
  const QRect pane = PaneRect(0);
  if (n == 0) {
    m_nPercent = 0;
    repaint();
    return;
  }
  if (m_nPercent != 0) {
    m_nPercent = n;
    m_bKeepPane = true;
    repaint(pane);
    m_bKeepPane = false;
    return;
  }
  // The first value after idle only blanks the message pane: this paint
  // still sees the idle meter, and the bar starts with the next value.
  m_paneText[0] = QStringLiteral(" ");
  repaint(pane);
  m_nPercent = n;
}

QString CStsMtr::PaneText(int pane) const {
  if (pane == 0 && !currentMessage().isEmpty()) return currentMessage();
  return pane == 0 || pane == 1 ? m_paneText[pane] : QString();
}

void CStsMtr::SetPaneText(int pane, const QString& text) {
  if (pane != 0 && pane != 1) return;
  if (m_paneText[pane] == text) return;
  m_paneText[pane] = text;
  update(PaneRect(pane));
}

QString CStsMtr::ShownPaneText(int pane) const {
  const QString text = PaneText(pane);
  if (pane != 1) return text;
  return ElideKeepingPosition(text, fontMetrics(), TextRect(pane).width());
}

QRect CStsMtr::TextRect(int pane) const {
  return PaneRect(pane).adjusted(kTextInset, 1, -kTextInset, -1);
}

QRect CStsMtr::PaneRect(int pane) const {
  const int top = kTopLine + kMargin;
  const int height = std::max(0, this->height() - top - kMargin);
  const int indicatorLeft = std::max(kMargin, width() - kMargin - IndicatorWidth());
  if (pane == 0) {
    return QRect(kMargin, top, std::max(0, indicatorLeft - kMargin - kMargin), height);
  }
  if (pane == 1) return QRect(indicatorLeft, top, IndicatorWidth(), height);
  return QRect();
}

int CStsMtr::IndicatorWidth() const {
  // In a narrow window the message pane keeps half the bar: its prompts and
  // search outcomes matter more than the far end of a path.
  const int half = std::max(0, width() - 3 * kMargin) / 2;
  return std::min(FullIndicatorWidth(), half);
}

int CStsMtr::FullIndicatorWidth() const {
  return fontMetrics().horizontalAdvance(IndicatorSizingText());
}

void CStsMtr::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (m_nPercent == 0) {
    DrawIdle(painter);
    return;
  }
  QRegion erase = event->region();
  if (m_bKeepPane) erase -= PaneRect(0);
  for (const QRect& r : erase) painter.fillRect(r, palette().window());
  painter.fillRect(MeterRect(), kMeter);
}

QRect CStsMtr::MeterRect() const {
  const QRect pane = PaneRect(0);
  const int left = pane.left() + 1;
  const int right = pane.left() + pane.width();  // the exclusive right edge
  // In range the product fits 32 bits and the operands 16 bits unsigned.
  const auto percent = static_cast<std::uint16_t>(m_nPercent);
  const auto span = static_cast<std::uint16_t>(std::max(0, right - left));
  const std::uint32_t width = std::uint32_t{percent} * span / 100;
  return QRect(left, pane.top() + 1, static_cast<int>(width), std::max(0, pane.height() - 2));
}

void CStsMtr::DrawIdle(QPainter& painter) {
  painter.fillRect(rect(), palette().window());
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.setFont(font());
  for (int pane = 0; pane < 2; ++pane) {
    const QRect r = PaneRect(pane);
    if (r.width() <= 0 || r.height() <= 0) continue;
    DrawSunkenFrame(painter, r);
    const QRect textRect = TextRect(pane);
    painter.save();
    painter.setClipRect(textRect);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     ShownPaneText(pane));
    painter.restore();
  }
}

QSize CStsMtr::sizeHint() const {
  const int height = fontMetrics().height() + 2 * kTextInset + kTopLine + 2 * kMargin;
  return QSize(FullIndicatorWidth() + 3 * kMargin + 100, height);
}

QSize CStsMtr::minimumSizeHint() const {
  return QSize(0, sizeHint().height());
}

}  // namespace pellora
