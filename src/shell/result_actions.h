#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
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
  // How the user is told that the desktop took nothing.
  using Tell = std::function<void(const std::string& text)>;

  // The desktop must outlive these actions.
  ResultActions(CListBox* list, IDesktop* desktop, QWidget* menuParent, Tell tell);

  void SetDesktop(IDesktop* desktop) { m_pDesktop = desktop; }
  // False, and told, when the desktop took nothing.
  bool OpenWithDefaultApplication(const std::string& path);
  // The file manager shows the file selected; without one the folder opens.
  bool ShowInFileManager(const std::string& path);
  // The path as it is; a name holding control characters as a shell reads
  // it back ($'\n'), so that pasted into a shell it cannot run a command.
  void CopyPath(const std::string& path);

  // The open menu, for tests; null when none is open.
  QMenu* OpenMenu() const;

 private:
  void PopUp(int row, const QPoint& globalPos);

  CListBox* m_list;
  IDesktop* m_pDesktop;
  QWidget* m_menuParent;
  Tell m_tell;
};

}  // namespace pellora
