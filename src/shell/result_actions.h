#pragma once

#include <QObject>
#include <QPoint>
#include <string>

class QMenu;
class QWidget;

namespace pellora {

class CListBox;
class IDesktop;

// The menu of a results-list entry: the file handed to the desktop's own
// application, shown in the file manager, or its path copied.
class ResultActions : public QObject {
  Q_OBJECT

 public:
  // The desktop must outlive these actions.
  ResultActions(CListBox* list, IDesktop* desktop, QWidget* menuParent);

  void SetDesktop(IDesktop* desktop) { m_pDesktop = desktop; }
  // False when the desktop took nothing.
  bool OpenWithDefaultApplication(const std::string& path);
  // The file manager shows the file selected; without one the folder opens.
  bool ShowInFileManager(const std::string& path);
  void CopyPath(const std::string& path);

  // The open menu, for tests; null when none is open.
  QMenu* OpenMenu() const;

 private:
  void PopUp(int row, const QPoint& globalPos);

  CListBox* m_list;
  IDesktop* m_pDesktop;
  QWidget* m_menuParent;
};

}  // namespace pellora
