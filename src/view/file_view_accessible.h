#pragma once

#include <QAccessibleWidget>
#include <QString>

namespace pellora {

class CFileView;

// What assistive tools read of the viewer: the lines it shows, as one text
// of rows ended by line feeds, with the selected lines on screen as the
// selection. The user edits whole lines through commands, so tools only read.
class CFileViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CFileViewAccessible(CFileView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text which) const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // Gives the viewer this interface; once is enough for every viewer.
  static void Install();

 private:
  CFileView* View() const;
  QString ShownText() const;
  // Where row begins in ShownText.
  int RowStart(int row) const;
};

}  // namespace pellora
