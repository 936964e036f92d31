/*
 * Presents the rows a viewer shows to assistive tools as one text with character offsets. Each
 * answer is rebuilt from the view when asked, so offsets count from the first row on screen and
 * mean something else after a scroll. ShownText and RowStart must count alike, the row's
 * characters plus one line feed, because the selection, hit testing and character rectangles build
 * on the same offsets.
 */
#include "view/file_view_accessible.h"

#include <QFontMetrics>
#include <algorithm>

#include "view/file_view.h"

namespace pellora {

namespace {

// Qt offers an object under its own class name and then under its base classes' names.
// metaObject() gives the most derived name, so only that first offer matches; null leaves the
// object to other factories.
QAccessibleInterface* ViewFactory(const QString& key, QObject* object) {
  auto* view = qobject_cast<CFileView*>(object);
  if (!view || key != QLatin1String(view->metaObject()->className())) return nullptr;
  return new CFileViewAccessible(view);
}

}  // namespace

void CFileViewAccessible::Install() {
  // The static initializer runs once, so calling again adds no second factory.
  static const bool installed = [] {
    QAccessible::installFactory(&ViewFactory);
    return true;
  }();
  (void)installed;
}

CFileViewAccessible::CFileViewAccessible(CFileView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

CFileView* CFileViewAccessible::View() const {
  return static_cast<CFileView*>(widget());
}

void* CFileViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast comes before the conversion to void*: with two base classes, the text interface may
  // start at another address than this.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State CFileViewAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  return state;
}

QString CFileViewAccessible::text(QAccessible::Text which) const {
  if (which == QAccessible::Value) return ShownText();
  return QAccessibleWidget::text(which);
}

QString CFileViewAccessible::ShownText() const {
  QString text;
  const CFileView* view = View();
  // The last row gets a line feed too: rows "ab" and "c" give "ab\nc\n", five characters.
  for (int row = 0; row < view->ShownRows(); ++row)
    text += view->ShownText(row) + QLatin1Char('\n');
  return text;
}

// A row one past the last is allowed and gives the text's length: for "ab" and "c", row 1 starts
// at 3 and row 2 at 5.
int CFileViewAccessible::RowStart(int row) const {
  int start = 0;
  for (int r = 0; r < row; ++r) start += static_cast<int>(View()->ShownText(r).size()) + 1;
  return start;
}

int CFileViewAccessible::selectionCount() const {
  const CFileView* view = View();
  if (!view->IsSelActive()) return 0;
  const LineIndex lo = view->SelLo() - view->GetTopLine();
  const LineIndex hi = view->SelHi() - view->GetTopLine();
  return hi >= 0 && lo < view->ShownRows() ? 1 : 0;
}

void CFileViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || selectionCount() == 0) return;
  const CFileView* view = View();
  const LineIndex top = view->GetTopLine();
  const LineIndex lo = view->SelLo() - top;
  const LineIndex hi = view->SelHi() - top;
  *startOffset = RowStart(static_cast<int>(std::max<LineIndex>(lo, 0)));
  *endOffset = RowStart(static_cast<int>(std::min<LineIndex>(hi + 1, view->ShownRows())));
}

QString CFileViewAccessible::text(int startOffset, int endOffset) const {
  const QString all = ShownText();
  startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
  // Clamping the end to the start makes a reversed range an empty string.
  endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
  return all.mid(startOffset, endOffset - startOffset);
}

int CFileViewAccessible::characterCount() const {
  return static_cast<int>(ShownText().size());
}

QRect CFileViewAccessible::characterRect(int offset) const {
  const CFileView* view = View();
  for (int row = 0, start = 0; row < view->ShownRows(); ++row) {
    const int length = static_cast<int>(view->ShownText(row).size());
    // The offset at start + length is the row's line feed, which gets a one-pixel rectangle after
    // the text. Offsets past the last line feed fall out of the loop to an empty rectangle.
    if (offset <= start + length) {
      const int chars = offset - start;
      const int left = view->ShownTextX(row, chars);
      const int right = chars < length ? view->ShownTextX(row, chars + 1) : left + 1;
      const QRect local(left, row * view->RowHeight(), std::max(1, right - left),
                        view->RowHeight());
      return QRect(view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    start += length + 1;
  }
  return QRect();
}

int CFileViewAccessible::offsetAtPoint(const QPoint& point) const {
  const CFileView* view = View();
  const QPoint local = view->viewport()->mapFromGlobal(point);
  const int row = local.y() / std::max(1, view->RowHeight());
  // The sign is tested on y itself, since division rounds toward zero and would put a point just
  // above the viewport in row 0. A point right of the text yields the offset of the row's line
  // feed.
  if (local.y() < 0 || row >= view->ShownRows()) return -1;
  const int length = static_cast<int>(view->ShownText(row).size());
  int chars = 0;
  while (chars < length && view->ShownTextX(row, chars + 1) <= local.x()) ++chars;
  return RowStart(row) + chars;
}

QString CFileViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // One run without attributes over the whole text.
  *startOffset = offset < 0 ? -1 : 0;
  *endOffset = offset < 0 ? -1 : characterCount();
  return QString();
}

}  // namespace pellora
