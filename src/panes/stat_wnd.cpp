#include "panes/stat_wnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace pellora {
namespace {

const QColor kLightGray(192, 192, 192);
const QColor kGray(128, 128, 128);

// A tenth, computed in double precision and truncated toward zero.
int Tenth(int value) {
  return static_cast<int>(static_cast<double>(value) * 0.1);
}

}  // namespace

CStatWnd::CStatWnd(QWidget* parent) : QWidget(parent), m_font(QApplication::font()) {}

void CStatWnd::SetText(const QString& text) {
  m_strText = text;
  // Drawn, not a label's text: assistive tools read it here.
  setAccessibleDescription(text);
  update();
}

QRect CStatWnd::FrameRect(const QRect& client) {
  const int h = client.height();
  const int w = client.width();
  // Equal tenths take the height.
  const int m = Tenth(h) > Tenth(w) ? w : h;
  const int d = static_cast<int>(static_cast<double>(m) * -0.1);
  return client.adjusted(-d, -d, d, d);
}

QSize CStatWnd::minimumSizeHint() const {
  // The frame takes a tenth of the height above the text and one below.
  const int line = QFontMetrics(m_font).height();
  int height = line;
  while (FrameRect(QRect(0, 0, 10 * height, height)).height() < line + 2) ++height;
  return QSize(0, height);
}

QSize CStatWnd::sizeHint() const {
  return QSize(QFontMetrics(m_font).horizontalAdvance(m_strText) + 8, minimumSizeHint().height());
}

void DrawRaisedFrame(QPainter& painter, QRect rect, int /*unused*/) {
  // rect.right()+1 and rect.bottom()+1 are the edges the lines lie on, one
  // pixel outside the filled area.
  const int left = rect.left();
  const int top = rect.top();
  const int right = rect.left() + rect.width();
  const int bottom = rect.top() + rect.height();
  painter.fillRect(rect, kLightGray);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::white, 0));
  painter.drawLine(left, bottom, left, top + 1);
  painter.drawLine(left, top, right - 1, top);
  painter.setPen(QPen(kGray, 0));
  painter.drawLine(right, top, right, bottom - 1);
  painter.drawLine(right, bottom, left + 1, bottom);
  painter.restore();
}

void CStatWnd::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kLightGray);
  const QRect r = FrameRect(rect());
  DrawRaisedFrame(painter, r, 1);
  painter.setFont(m_font);
  painter.setPen(Qt::black);
  painter.setClipRect(r);
  painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_strText);
}

void CStatWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) Q_EMIT ChangeDirectoryRequested();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace pellora
