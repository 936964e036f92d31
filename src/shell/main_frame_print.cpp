#include <QLocale>

#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/sts_mtr.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

constexpr const char* kSearchListName = "SrchList";

// The status bar's word that the clipboard's old text is gone.
QString CopiedText(int count) {
  if (count == 1) return QStringLiteral("Copied 1 path to the clipboard");
  const QString number = QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
  return QStringLiteral("Copied %1 paths to the clipboard").arg(number);
}

}  // namespace

void CMainFrame::RegisterPrintCommands() {
  OnCommand(ID_PRINT_SEARCH_LIST, [this] { OnPrintSearchList(); });
}

void CMainFrame::OnPrintSearchList() {
  const CListBox* list = m_pResultList->GetListBox();
  const int count = list->GetCount();
  if (count == 0) return;
  std::string block;
  for (int i = 0; i < count; ++i) block += list->GetText(i) + "\r\n";
  block += '\0';
  if (!m_services.clipboard->SetText(std::move(block))) return;
  m_wndStatusBar->SetPaneText(0, CopiedText(count));
  PassViewOptions();
  // The user may have kept an edited document instead.
  if (m_pView->LoadSearchList()) m_szCurrentFile = kSearchListName;
}

}  // namespace pellora
