/*
 * Saves the selection or the whole document, both through SaveRange, whose first and last lines
 * are counted from 0 and both included.
 */
#include "view/file_view.h"

namespace pellora {

WriteResult CFileView::SaveSelectionAs(const std::string& name, bool overwriteReadOnly) {
  if (!m_bSelActive) return SaveDocumentAs(name, overwriteReadOnly);
  return SaveRange(name, SelLo(), SelHi(), overwriteReadOnly);
}

WriteResult CFileView::SaveDocumentAs(const std::string& name, bool overwriteReadOnly) {
  // Ten lines are saved as 0 to 9. Without a buffer the range does not matter, since SaveRange
  // fails first.
  return SaveRange(name, 0, m_pBuf ? m_pBuf->GetLineCount() - 1 : 0, overwriteReadOnly);
}

WriteResult CFileView::SaveRange(const std::string& name, LineIndex first, LineIndex last,
                                 bool overwriteReadOnly) {
  if (!m_pBuf) return {WriteStatus::kFailed, {}};
  WriteResult result = m_pBuf->SaveLines(name, first, last, overwriteReadOnly);
  // The edits are kept once a file holds every line, wherever it is.
  if (result && first <= 0 && last >= m_pBuf->GetLineCount() - 1) m_pBuf->SetModified(false);
  return result;
}

}  // namespace pellora
