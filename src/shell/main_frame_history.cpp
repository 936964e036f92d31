#include "commands/command_ids.h"
#include "shell/history_dlg.h"
#include "shell/main_frame.h"

namespace pellora {

using namespace cmd;

void CMainFrame::RegisterHistoryCommands() {
  OnCommand(ID_PREVIOUS_FILE, [this] { OnPreviousFile(); });
  OnCommand(ID_HISTORY_LIST, [this] { OnHistoryList(); });
  auto holdsAnEntry = [this](CmdUI& ui) { ui.Enable(!m_History.empty()); };
  OnUpdateCommand(ID_PREVIOUS_FILE, holdsAnEntry);
  OnUpdateCommand(ID_HISTORY_LIST, holdsAnEntry);
}

void CMainFrame::OnPreviousFile() {
  // The newest entry is used up; the file being left is not recorded.
  std::optional<CHistory> entry = m_History.TakeNewest();
  if (!entry) return;
  // Kept when the file is not shown after all (the user kept an edited document).
  if (!DisplayFile(entry->m_szFile, entry->m_lLine, false)) m_History.PutBack(std::move(*entry));
}

void CMainFrame::OnHistoryList() {
  CHistoryDlg dlg(m_History.Entries(), this);
  if (dlg.exec() != QDialog::Accepted || !dlg.Selected()) return;
  const CHistory chosen = *dlg.Selected();
  DisplayFile(chosen.m_szFile, chosen.m_lLine, false);
}

}  // namespace pellora
