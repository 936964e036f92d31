/*
 * Carries out the commands that treat the document's lines as records: deleting them, replacing
 * text within them and setting their length. Deletion and replacement reset the view even when the
 * edit reports failure, but send a count to the status text only on success.
 */
#include "commands/command_ids.h"
#include "dialogs/lrecl_dlg.h"
#include "view/count_text.h"
#include "view/file_view.h"

namespace pellora {

void CFileView::RegisterRecordCommands() {
  OnCommand(cmd::ID_SET_RECORD_LENGTH, [this] { OnSetRecordLength(); });
  OnUpdateCommand(cmd::ID_SET_RECORD_LENGTH,
                  [this](CmdUI& ui) { ui.Enable(m_pBuf && m_pBuf->IsText()); });
}

bool CFileView::FindDeleteRecords(const FindDeleteRequest& r) {
  if (!m_pBuf) return false;
  const LineIndex before = m_pBuf->GetLineCount();
  const bool done = m_pBuf->DeleteRecords(r);
  // The count comes from the line totals, so it must be taken right after the edit: 1000 lines
  // before and 988 after mean 12 deleted.
  const LineIndex deleted = before - m_pBuf->GetLineCount();
  ResetAfterEdit(0);
  if (done) ReportCount(deleted, "record deleted", "records deleted");
  return done;
}

bool CFileView::ColumnReplace(const ColumnReplaceRequest& r) {
  if (!m_pBuf) return false;
  LineIndex changed = 0;
  const bool done = m_pBuf->ReplaceInRecords(r, &changed);
  ResetAfterEdit(0);
  if (done) ReportCount(changed, "record changed", "records changed");
  return done;
}

void CFileView::ReportCount(std::int64_t n, std::string_view one, std::string_view many) {
  Q_EMIT StatusText(QString::fromStdString(CountText(n, one, many)));
}

void CFileView::OnSetRecordLength() {
  // The dialog's starting value is read from the first visible line, so there must be one.
  if (!m_pBuf || m_visible.empty()) return;
  // Held while the work yields, so no other command changes the document.
  BusyHold hold(BusyGate());
  if (!hold.held()) return;
  CLreclDlg dlg(this, m_services.prompts);
  // The top line as shown, its trailing blank included.
  dlg.m_nRecordLength = static_cast<std::int16_t>(m_visible.front().size());
  if (dlg.DoModal() != ExchangeDialog::kOk) return;
  m_pBuf->SetRecordLength(dlg.m_nRecordLength);
  RefreshLines();
  viewport()->update();
}

}  // namespace pellora
