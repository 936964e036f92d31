#include "panes/list_view.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

namespace pellora {

// Entries at least as wide as the horizontal extent, so the view scrolls that far.
class ExtentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetExtent(int pixels) { m_extent = pixels; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), m_extent));
    return size;
  }

 private:
  int m_extent = 0;
};

ListView::ListView(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setItemDelegate(m_delegate = new ExtentDelegate(this));
}

void ListView::SetHorizontalExtent(int pixels) {
  m_delegate->SetExtent(std::max(0, pixels));
  // Uniform item sizes are measured once per layout; lay out again.
  doItemsLayout();
}

QItemSelectionModel::SelectionFlags ListView::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
  // As in a list box, the user cannot empty the selection: neither a
  // Ctrl+click nor a click below the entries does.
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  // A right-click asks for the entry's menu; it opens nothing.
  const bool mouse =
      event && (event->type() == QEvent::MouseButtonPress ||
                event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove);
  if (mouse && (static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton ||
                static_cast<const QMouseEvent*>(event)->buttons() == Qt::RightButton))
    return QItemSelectionModel::NoUpdate;
  QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
  if (command == QItemSelectionModel::NoUpdate) return command;
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
    Q_EMIT LeftDoubleClicked();
  }
}

void ListView::keyPressEvent(QKeyEvent* event) {
  QScopedValueRollback<bool> keys(m_bKeys, true);
  QListView::keyPressEvent(event);
}

}  // namespace pellora
