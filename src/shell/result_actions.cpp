/*
 * Serves the context menu of the results list. A request from the list reaches PopUp, which reads
 * the row's path and builds a menu whose entries call the public actions with it. Opening and
 * showing go through the desktop interface, and a refusal is told through m_tell; copying goes to
 * the clipboard.
 */
#include "shell/result_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

#include "panes/list_wnd.h"
#include "platform/qt/desktop.h"
#include "platform/qt/path_text.h"
#include "platform/terminal_name.h"

namespace pellora {
namespace {

// "/a/b.txt" gives "/a" and a bare "b.txt" gives "."; "/b.txt" has its slash at 0, where the cut
// would leave nothing, so the root is returned.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

ResultActions::ResultActions(CListBox* list, IDesktop* desktop, QWidget* menuParent, Tell tell)
    : QObject(list),
      m_list(list),
      m_pDesktop(desktop),
      m_menuParent(menuParent),
      m_tell(std::move(tell)) {
  connect(m_list, &CListBox::EntryMenuRequested, this, &ResultActions::PopUp);
}

bool ResultActions::OpenWithDefaultApplication(const std::string& path) {
  if (m_pDesktop->OpenUrl(FileUrl(path))) return true;
  m_tell("No application is set to open " + path);
  return false;
}

// True also when just the folder was opened. If that fails too, the user is told about the folder,
// not the file.
bool ResultActions::ShowInFileManager(const std::string& path) {
  if (m_pDesktop->ShowItems({FileUrl(path)})) return true;
  return OpenWithDefaultApplication(FolderOf(path));
}

void ResultActions::CopyPath(const std::string& path) {
  // The path alone, no line end: pasted into a shell it must not run a command.
  const std::string text = HoldsControlCharacter(path) ? QuoteForTerminal(path, true) : path;
  QGuiApplication::clipboard()->setText(PathText(text));
}

QMenu* ResultActions::OpenMenu() const {
  // A closed menu lingers until its deferred deletion.
  for (QMenu* menu : m_menuParent->findChildren<QMenu*>(QStringLiteral("resultMenu")))
    if (menu->isVisible()) return menu;
  return nullptr;
}

void ResultActions::PopUp(int row, const QPoint& globalPos) {
  // The path is taken now and copied into each entry, because the menu does not block and the list
  // may be refilled before an entry is chosen.
  const std::string path = m_list->GetText(row);
  if (path.empty()) return;
  if (QMenu* open = OpenMenu()) open->close();
  auto* menu = new QMenu(m_menuParent);
  // OpenMenu searches by this name, so both strings must stay the same.
  menu->setObjectName(QStringLiteral("resultMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(QStringLiteral("Open With Default Application"), this,
                  [this, path] { OpenWithDefaultApplication(path); });
  menu->addAction(QStringLiteral("Show in File Manager"), this,
                  [this, path] { ShowInFileManager(path); });
  menu->addAction(QStringLiteral("Copy Path"), this, [this, path] { CopyPath(path); });
  // Not exec: the window goes on while the menu is up.
  menu->popup(globalPos);
}

}  // namespace pellora
