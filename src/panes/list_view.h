#pragma once

#include <QListView>

namespace pellora {

class ExtentDelegate;

// The list box's view: one entry selected at a time, never none by the
// user's hand, and a horizontal range of at least the extent the owner sets.
class ListView : public QListView {
  Q_OBJECT

 public:
  explicit ListView(QWidget* parent = nullptr);

  void SetHorizontalExtent(int pixels);
  // True while a key the user pressed moves the selection.
  bool MovedByKeys() const { return m_bKeys; }

 Q_SIGNALS:
  void LeftDoubleClicked();

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ExtentDelegate* m_delegate;
  bool m_bKeys = false;
};

}  // namespace pellora
