/*
 * Gives assistive tools an object for each menu item that carries a command, with the action's
 * text split at its tab. InstallMenuItemAccessible registers MenuItemFactory, which the toolkit
 * calls when it needs the interface of an object; the factory wraps a fitting action and answers
 * null for others. The wrapper holds no state of its own: each query reads the live action and the
 * menu found through it.
 */
#include "shell/menu_item_accessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "panes/command_table.h"

namespace pellora {
namespace {

// A command's item in a menu, read as the toolkit reads menu items, but
// with the name and the key apart.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit MenuItemAccessible(QAction* action) : m_action(action) {}

  bool isValid() const override { return m_action && Menu(); }
  QObject* object() const override { return m_action; }
  QWindow* window() const override { return Menu() ? Menu()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Menu());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::MenuItem; }

  QString text(QAccessible::Text t) const override {
    if (!m_action) return QString();
    const QString text = m_action->text();
    switch (t) {
      case QAccessible::Name:
        return CommandName(text);
      case QAccessible::Description:
        return m_action->statusTip();
      case QAccessible::Accelerator:
        // Field 1 onwards is what follows the first tab: "Cut\tShft+Del" gives "Shft+Del", and a
        // text without a tab gives an empty key.
        return text.section(QLatin1Char('\t'), 1);
      default:
        return QString();
    }
  }

  QRect rect() const override {
    QMenu* menu = Menu();
    if (!menu) return QRect();
    const QRect r = menu->actionGeometry(m_action);
    // actionGeometry is relative to the menu, while accessibility rectangles are in screen
    // coordinates.
    return QRect(menu->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    QMenu* menu = Menu();
    if (!m_action || !menu) return s;
    s.disabled = !m_action->isEnabled();
    s.invisible = !m_action->isVisible() || !menu->isVisible();
    s.focusable = s.selectable = true;
    s.focused = s.selected = s.hotTracked = menu->activeAction() == m_action;
    s.checkable = m_action->isCheckable();
    s.checked = m_action->isChecked();
    return s;
  }

  // The toolkit reaches doAction only through this pointer. The cast must come before the
  // conversion to void*, since the second base lies at another address than the object itself.
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
  }
  QStringList actionNames() const override {
    return m_action && m_action->isEnabled() ? QStringList{pressAction()} : QStringList();
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || !m_action || !m_action->isEnabled()) return;
    // Triggering an action does not close its menu, so the menu is hidden first and does not stay
    // up while the command runs.
    if (QMenu* menu = Menu()) menu->hide();
    m_action->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The menu is looked up at each call among the objects the action was added to, passing over
  // owners that are no menu, such as a toolbar. Null when the action is gone or sits in no menu,
  // which also makes isValid false.
  QMenu* Menu() const {
    if (!m_action) return nullptr;
    for (QObject* owner : m_action->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(owner)) return menu;
    }
    return nullptr;
  }

  // Turns null when the action is destroyed, as the toolkit may hold this interface longer than
  // the action lives.
  QPointer<QAction> m_action;
};

QAccessibleInterface* MenuItemFactory(const QString& /*className*/, QObject* object) {
  auto* action = qobject_cast<QAction*>(object);
  // Only a command's item: submenus and separators stay the toolkit's.
  if (!action || action->isSeparator() || action->menu() || !action->data().isValid())
    return nullptr;
  return new MenuItemAccessible(action);
}

}  // namespace

void InstallMenuItemAccessible() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&MenuItemFactory);
}

}  // namespace pellora
