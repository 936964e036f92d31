#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "platform/qt/command_target.h"

class QAction;
class QMainWindow;
class QMenu;
class QShortcut;
class QToolBar;

namespace pellora {

// The menu bar, the toolbar and the accelerator keys of the main window, all
// made from the command table. Each command has one action, shared by its
// menu item and its button; its state comes from the enabling rules just
// before a menu opens and, for the toolbar, whenever the frame refreshes it.
class CommandUi : public QObject {
  Q_OBJECT

 public:
  using Execute = std::function<bool(int)>;
  using Query = std::function<CmdUI(int)>;

  CommandUi(QMainWindow* frame, Execute execute, Query query);

  QToolBar* CreateToolBar();
  // The action of a command that a menu or the toolbar offers, or null.
  QAction* Action(int id) const;
  const std::vector<QMenu*>& Popups() const { return m_popups; }
  const std::vector<QShortcut*>& Shortcuts() const { return m_shortcuts; }
  void UpdateToolBar();
  void UpdateMenu(QMenu* menu);

 private:
  QAction* MakeAction(int id, const char* text);
  void Apply(QAction* action);
  void BuildMenus();
  void BuildShortcuts();

  QMainWindow* m_frame;
  Execute m_execute;
  Query m_query;
  std::map<int, QAction*> m_actions;
  std::vector<QMenu*> m_popups;
  std::vector<QShortcut*> m_shortcuts;
  QToolBar* m_toolBar = nullptr;
};

}  // namespace pellora
