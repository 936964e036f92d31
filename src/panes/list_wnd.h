#pragma once

#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/notify_target.h"

namespace pellora {

class CListBox;
class ListModel;
class ListView;

// A pane that holds one sorted list box filling it, and reports the list's
// selection changes (code 1) and double-clicks (code 2) to its owner as if
// the pane were a control numbered m_nNotifyID.
class CListWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CListWnd(QWidget* parent = nullptr);
  ~CListWnd() override;

  void SetNotify(int id, INotifyTarget* wnd);
  CListBox* GetListBox() const { return m_listBox; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Forward(int code);

  int m_nNotifyID = 0;
  INotifyTarget* m_pNotifyWnd = nullptr;
  CListBox* m_listBox = nullptr;
};

// The list box: entries kept sorted in the program's list order (ListTextLess),
// fast for hundreds of thousands of entries. Setting the selection from code
// sends no notification.
class CListBox : public QWidget {
  Q_OBJECT

 public:
  explicit CListBox(QWidget* parent = nullptr);
  ~CListBox() override;

  void ResetContent();
  // Sorted insertion; the entry's index.
  int AddString(std::string_view text);
  // Many entries at once, merged into their sorted places.
  void AddStrings(std::vector<std::string> texts);
  // Entries already in list order (ListTextLess) replace the content.
  void SetSortedContent(std::vector<std::string> sorted);
  int GetCount() const;
  // -1 when nothing is selected.
  int GetCurSel() const;
  // -1 selects nothing.
  void SetCurSel(int index);
  std::string GetText(int index) const;
  void SetHorizontalExtent(int pixels);

 Q_SIGNALS:
  // The user changed the selection; after one made with the keys, the keys
  // stay in the list whoever took them meanwhile.
  void SelChange();
  void DblClk();  // the user double-clicked an entry
  // The user asked for the entry's menu (a right-click, which selects
  // nothing), or for its tip; a tip's row is -1 once the pointer has left.
  // Without a receiver the tip request is not sent.
  void EntryMenuRequested(int row, const QPoint& globalPos);
  void EntryTipRequested(int row, const QPoint& globalPos);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Select(int row);

  ListModel* m_model;
  ListView* m_view;
  // Set while the owner changes the list, whose selection changes are not the user's.
  bool m_bQuiet = false;
};

}  // namespace pellora
