#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "view/file_view.h"

namespace pellora {
namespace {

// The horizontal bar stands for this many columns, its thumb drag for kThumbColumns.
constexpr int kBarColumns = 4096;
constexpr int kThumbColumns = 256;

}  // namespace

void CFileView::ScrollLines(LineIndex delta) {
  if (delta < 0 && m_lTopLine == 0) return;
  if (m_lTopLine >= m_lLineCount - 1 && delta > 0) return;
  LineIndex old = m_lTopLine;
  m_lTopLine = std::clamp<LineIndex>(old + delta, 0, m_lLineCount - 1);
  RefreshLines();
  // One or two lines move the pixels already shown and repaint the band
  // uncovered; longer moves repaint everything.
  auto moved = static_cast<int>(m_lTopLine - old);
  if (delta > -3 && delta < 3) {
    viewport()->scroll(0, -moved * m_nRowHeight);
  } else {
    viewport()->update();
  }
  ShowVerticalPosition();
}

// Never further right than the widest possible line could end, and on a
// whole column so the thumb arithmetic stays exact.
int CFileView::MaxXScroll() const {
  std::int64_t widest = std::int64_t{kBarColumns} * m_painter.Rows().MaxCharWidth();
  widest -= widest % m_nAveCharWidth;
  return static_cast<int>(std::min<std::int64_t>(widest, INT_MAX));
}

void CFileView::ScrollColumns(int n) {
  if (n < 0 && m_nXScroll <= 0) return;
  std::int64_t step = std::int64_t{n} * m_nAveCharWidth;
  if (n < 0) {
    m_nXScroll -= static_cast<int>(std::min<std::int64_t>(-step, m_nXScroll));
  } else {
    m_nXScroll = static_cast<int>(std::min<std::int64_t>(m_nXScroll + step, MaxXScroll()));
  }
  viewport()->update();
  ShowHorizontalPosition();
}

void CFileView::ShowVerticalPosition() {
  verticalScrollBar()->setValue(static_cast<int>(m_lTopLine * 100 / m_lLineCount));
}

void CFileView::ShowHorizontalPosition() {
  double columns = m_nXScroll / m_nAveCharWidth;
  horizontalScrollBar()->setValue(static_cast<int>(columns * (100.0 / kBarColumns)));
}

void CFileView::OnVScroll(int action) {
  setFocus();
  QScrollBar* bar = verticalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      ScrollLines(-1);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      ScrollLines(1);
      break;
    case QAbstractSlider::SliderPageStepSub:
      ScrollLines(-m_nLinesPerScreen);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      ScrollLines(m_nLinesPerScreen);
      break;
    case QAbstractSlider::SliderMove:
      m_lTopLine = std::min(m_lLineCount * bar->sliderPosition() / 100, m_lLineCount - 1);
      RefreshLines();
      ShowVerticalPosition();
      viewport()->update();
      break;
    default:
      break;
  }
  // The bar shows where the view is, never where Qt's own step would go.
  bar->setSliderPosition(bar->value());
}

void CFileView::OnHScroll(int action) {
  setFocus();
  QScrollBar* bar = horizontalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      ScrollColumns(-2);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      ScrollColumns(2);
      break;
    case QAbstractSlider::SliderPageStepSub:
      ScrollColumns(-30);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      ScrollColumns(30);
      break;
    case QAbstractSlider::SliderMove:
      ScrollColumns(bar->sliderPosition() * kThumbColumns / 100 - m_nXScroll / m_nAveCharWidth);
      break;
    default:
      break;
  }
  bar->setSliderPosition(bar->value());
}

void CFileView::wheelEvent(QWheelEvent* event) {
  // A notch (120) scrolls the desktop's lines per notch; finer turns add up.
  m_nWheelDelta += event->angleDelta().y();
  int notches = m_nWheelDelta / 120;
  m_nWheelDelta -= notches * 120;
  if (notches != 0) ScrollLines(-LineIndex{notches} * QApplication::wheelScrollLines());
  int columns = event->angleDelta().x() / 120;
  if (columns != 0) ScrollColumns(-columns * 2);
  event->accept();
}

void CFileView::scrollContentsBy(int, int) {}

}  // namespace pellora
