/*
 * Builds the main window's menus, shortcuts and toolbar from the command tables and ties them to
 * two callbacks: m_execute runs a command, m_query tells its state. The constructor makes the
 * menus, which fill m_actions; CreateToolBar then looks its buttons up there, so a command in both
 * places shares one action. Shortcuts call m_execute directly, without looking at the action's
 * enabled state.
 */
#include "shell/command_ui.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

#include "commands/command_ids.h"
#include "panes/command_table.h"
#include "panes/toolbar_images.h"
#include "shell/menu_item_accessible.h"

namespace pellora {
CommandUi::CommandUi(QMainWindow* frame, Execute execute, Query query)
    : QObject(frame), m_frame(frame), m_execute(std::move(execute)), m_query(std::move(query)) {
  InstallMenuItemAccessible();
  BuildMenus();
  BuildShortcuts();
}

QAction* CommandUi::MakeAction(int id, const char* text) {
  auto* action = new QAction(QString::fromLatin1(text), m_frame);
  action->setStatusTip(CommandPrompt(id));
  action->setToolTip(CommandTip(action->text()));
  // The action may serve a button as well, so it carries the icon but keeps it out of the menus.
  action->setIconVisibleInMenu(false);
  if (int image = ToolbarImageIndex(id); image >= 0) action->setIcon(ToolbarIcon(image));
  // Apply reads the id back from here to query the command's state.
  action->setData(id);
  connect(action, &QAction::triggered, this, [this, id] { m_execute(id); });
  m_actions[id] = action;
  return action;
}

void CommandUi::BuildMenus() {
  QMenuBar* bar = m_frame->menuBar();
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(popup.title));
    for (const MenuItem& item : popup.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = MakeAction(item.id, item.text);
      // Holds until the menu first opens or the toolbar is refreshed; Apply then sets the state
      // from m_query.
      action->setEnabled(!item.inactive);
      menu->addAction(action);
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    m_popups.push_back(menu);
  }
}

void CommandUi::BuildShortcuts() {
  for (const Accelerator& accel : Accelerators()) {
    // The keys belong to these objects and not to the actions. With the same key on both, Qt would
    // find it ambiguous and activated would not be emitted.
    auto* shortcut = new QShortcut(QKeySequence(accel.key), m_frame);
    int id = accel.id;
    connect(shortcut, &QShortcut::activated, this, [this, id] { m_execute(id); });
    m_shortcuts.push_back(shortcut);
  }
}

QToolBar* CommandUi::CreateToolBar() {
  m_toolBar = new QToolBar(QStringLiteral("Toolbar"), m_frame);
  m_toolBar->setObjectName(QStringLiteral("toolbar"));
  m_toolBar->setMovable(false);
  m_toolBar->setIconSize(kToolbarImageSize);
  for (int id : ToolbarButtons()) {
    if (id == 0) {
      m_toolBar->addSeparator();
      continue;
    }
    QAction* action = Action(id);
    // A command that no menu offers gets its action here, and Action finds it from then on.
    if (!action) action = MakeAction(id, "");
    m_toolBar->addAction(action);
    // A button is named by its command alone: its text would bring the key after a tab.
    QWidget* button = m_toolBar->widgetForAction(action);
    button->setAccessibleName(CommandName(action->text()));
    button->setAccessibleDescription(action->statusTip());
  }
  return m_toolBar;
}

QAction* CommandUi::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void CommandUi::Apply(QAction* action) {
  CmdUI ui = m_query(action->data().toInt());
  action->setEnabled(ui.enabled);
  // Without a value the check state stays as it was. Only a checkable action can be checked, so
  // setCheckable comes first. setChecked emits toggled but not triggered, so a refresh does not
  // run the command.
  if (ui.checked) {
    action->setCheckable(true);
    action->setChecked(*ui.checked);
  }
}

void CommandUi::UpdateToolBar() {
  // Null until CreateToolBar has run, so a refresh before that does nothing.
  if (!m_toolBar) return;
  for (QAction* action : m_toolBar->actions()) {
    if (!action->isSeparator()) Apply(action);
  }
}

void CommandUi::UpdateMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) Apply(action);
  }
}

}  // namespace pellora
