#include "commands/command_ids.h"
#include "dialogs/column_dlg.h"
#include "dialogs/find_delete_dlg.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

// Both hold the busy flag (their command rule) while the dialog and the
// document's work run.
void CMainFrame::RegisterRecordCommands() {
  OnCommand(ID_FIND_DELETE, [this] { OnFindDelete(); });
  OnCommand(ID_COLUMN_REPLACE, [this] { OnColumnReplace(); });
}

void CMainFrame::OnFindDelete() {
  CFindDeleteDlg dlg(this, m_services.prompts);
  dlg.m_nOnMatch = 0;  // "Delete Matches" at every opening
  // Regular Expression starts off, whatever the options bar says: a text
  // typed here for its dots or stars must not delete more records than it
  // names. OK refuses a pattern the engines do not take.
  if (dlg.DoModal() != ExchangeDialog::kOk) return;
  m_pView->FindDeleteRecords({{dlg.m_strMatch, dlg.m_bMatchCase, dlg.m_bWholeWord, dlg.m_bRegExp},
                              dlg.m_nStartCol,
                              dlg.m_nOnMatch == 0});
}

void CMainFrame::OnColumnReplace() {
  CColumnDlg dlg(this, m_services.prompts);
  if (dlg.DoModal() != ExchangeDialog::kOk) return;
  m_pView->ColumnReplace({dlg.m_nStartCol,
                          dlg.m_nEndCol,
                          {dlg.m_strMatch, dlg.m_bMatchCase, dlg.m_bWholeWord},
                          dlg.m_strWith,
                          dlg.m_nMatchCol});
}

}  // namespace pellora
