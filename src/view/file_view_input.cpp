/*
 * Turns key, mouse and timer events into changes of the line selection m_sel and scrolls of the
 * view. With Shift held, a scrolling key moves the selection's end first and scrolls afterwards. A
 * drag begins at the left press, follows the mouse moves and ends at the release; while the
 * pointer is above or below the viewport, a timer keeps extending and scrolling. A double click
 * marks the word under it and then tells the owner window.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <algorithm>

#include "commands/command_ids.h"
#include "platform/qt/display_text.h"
#include "view/file_view.h"

namespace pellora {
namespace {

// Time between two scroll steps while a drag is held above or below the viewport.
constexpr int kAutoScrollMs = 150;

// Judges single bytes and accepts ASCII only, so a byte of 0x80 or more ends a word.
bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

// ---- keys ----

// The selection change Shift makes before the key's scroll; false when none.
bool CFileView::ShiftSelect(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      m_sel.end -= m_nLinesPerScreen;
      break;
    case Qt::Key_PageDown:
      m_sel.end += m_nLinesPerScreen;
      break;
    case Qt::Key_End:
      m_sel.ExtendToLast(m_lLineCount - 1);
      break;
    case Qt::Key_Home:
      return m_sel.ExtendToFirst();
    case Qt::Key_Up:
      m_sel.end -= m_nStep;
      break;
    case Qt::Key_Down:
      m_sel.end += m_nStep;
      break;
    default:
      return false;
  }
  m_sel.active = true;
  Q_EMIT SelectionChanged();
  return true;
}

void CFileView::ScrollForKey(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      ScrollLines(-m_nLinesPerScreen);
      break;
    case Qt::Key_PageDown:
      ScrollLines(m_nLinesPerScreen);
      break;
    case Qt::Key_End:
      ScrollLines(m_lLineCount - m_lTopLine);
      break;
    case Qt::Key_Home:
      ScrollLines(-m_lTopLine);
      break;
    case Qt::Key_Up:
      ScrollLines(-m_nStep);
      break;
    case Qt::Key_Down:
      ScrollLines(m_nStep);
      break;
    default:
      break;
  }
}

void CFileView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (IsRunActive() && key == Qt::Key_Escape) {
    StopRun();  // between lines; the selection stays as it is
    return;
  }
  switch (key) {
    case Qt::Key_Escape:
      m_sel.Clear();
      viewport()->update();
      Q_EMIT SelectionChanged();
      break;
    case Qt::Key_Space:
      m_sel.SelectLine(m_lTopLine);
      viewport()->update();
      Q_EMIT SelectionChanged();
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The rows already on screen show the new selection too, even when
      // the scroll that follows has nowhere to go.
      if ((event->modifiers() & Qt::ShiftModifier) && ShiftSelect(key)) viewport()->update();
      ScrollForKey(key);
      break;
    default:
      // Not the scroll area's own keys: Left and Right do nothing here.
      QWidget::keyPressEvent(event);
      break;
  }
}

// ---- mouse and drag ----

void CFileView::StopAutoScroll() {
  // An id of 0 means no timer, so each move inside the viewport and each release can call this
  // without checking first.
  if (m_nTimerID > 0) killTimer(m_nTimerID);
  m_nTimerID = 0;
  m_bAutoScroll = false;
}

void CFileView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  m_ptMouse = event->position().toPoint();
  m_bDragging = true;
  m_sel.SelectLine(LineAt(m_ptMouse.y()));
  m_sel.prevEnd = m_sel.end;
  viewport()->update();
  Q_EMIT SelectionChanged();
  viewport()->setCursor(Qt::UpArrowCursor);
  setFocus();
}

void CFileView::mouseMoveEvent(QMouseEvent* event) {
  m_ptMouse = event->position().toPoint();
  if (!m_bDragging) return;
  m_sel.end = LineAt(m_ptMouse.y());
  m_sel.active = true;
  Q_EMIT SelectionChanged();
  if (m_ptMouse.y() >= 0 && m_ptMouse.y() <= viewport()->height()) {
    StopAutoScroll();
    if (m_sel.end != m_sel.prevEnd) {
      // Only the rows between the old and the new end change.
      auto row = [this](LineIndex line) {
        return static_cast<int>(
            std::clamp<LineIndex>(line - m_lTopLine, -1, m_nLinesPerScreen + 1));
      };
      int first = row(std::min(m_sel.end, m_sel.prevEnd));
      int last = row(std::max(m_sel.end, m_sel.prevEnd));
      viewport()->update(
          QRect(0, first * m_nRowHeight, viewport()->width(), (last - first + 1) * m_nRowHeight));
    }
  } else {
    // Started only when none runs: restarting it at each move would keep putting off the next
    // step.
    if (m_nTimerID == 0) m_nTimerID = startTimer(kAutoScrollMs);
    if (!m_bAutoScroll) {
      viewport()->update();
      m_bAutoScroll = true;
    }
  }
  m_sel.prevEnd = m_sel.end;
}

void CFileView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  StopAutoScroll();
  QPoint point = event->position().toPoint();
  if (point.x() < 0 || point.y() > viewport()->height()) {
    m_sel.Clear();
  } else {
    m_sel.end = LineAt(point.y());
    m_sel.active = true;
  }
  m_bDragging = false;
  viewport()->unsetCursor();
  viewport()->update();
  Q_EMIT SelectionChanged();
}

void CFileView::timerEvent(QTimerEvent* event) {
  if (m_nTimerID == 0 || event->timerId() != m_nTimerID) {
    return QAbstractScrollArea::timerEvent(event);
  }
  AutoScrollStep();
}

void CFileView::AutoScrollStep() {
  if (m_ptMouse.y() < 0) {
    // The end and the top line move by the same step, so the selection keeps pace with the scroll.
    // A y that is not negative counts as below, which holds because mouseMoveEvent stops the timer
    // once the pointer is back inside.
    m_sel.end -= m_nStep;
    ScrollLines(-m_nStep);
  } else {
    m_sel.end += m_nStep;
    ScrollLines(m_nStep);
  }
  m_sel.prevEnd = m_sel.end;
  Q_EMIT SelectionChanged();
}

// ---- picking a word ----

void CFileView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
  QPoint point = event->position().toPoint();
  int row = point.y() / m_nRowHeight;
  // The cast comes before the subtraction: with no visible lines the bound is then -1 and row 0
  // returns, where an unsigned 0 - 1 would wrap.
  if (row < 0 || row > static_cast<int>(m_visible.size()) - 1) return;
  const std::string& text = m_visible[static_cast<std::size_t>(row)];
  // From viewport to line text: with a scroll of 80, a gutter of 50 and a click at 130, x is 160.
  int x = m_nXScroll - m_nGutter + point.x();
  int character = m_painter.Rows().CharAt(m_shown[static_cast<std::size_t>(row)].text, x);
  // CharAt counts characters of the drawn text, but WordAt and SetMark work on bytes of the stored
  // line; the two differ once a character takes several bytes.
  auto k = static_cast<int>(ByteOffsetOfChar(text, character));
  SetMark(text, WordAt(text, k), row + m_lTopLine, k, true);
  NotifyOwner(cmd::kWordPicked);
  setFocus();
}

// Grows from byte k in both directions. In "x = foo_1;" a k of 5 gives "foo_1", while a k of 3, on
// a blank, gives an empty string.
std::string CFileView::WordAt(std::string_view text, int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= text.size() || !IsWordChar(text[k])) return {};
  std::size_t start = static_cast<std::size_t>(k);
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  std::size_t end = static_cast<std::size_t>(k);
  while (end < text.size() && IsWordChar(text[end])) ++end;
  return std::string(text.substr(start, end - start));
}

void CFileView::NotifyOwner(int code) {
  if (m_nNotifyID != 0 && m_pNotifyWnd) m_pNotifyWnd->OnNotify(m_nNotifyID, code);
}

}  // namespace pellora
