#include "platform/file_io.h"
#include "view/file_view.h"

namespace pellora {
namespace {

// Whether name is, once written, the file the document was loaded from: a
// copy saved elsewhere leaves that file without the edits.
bool IsDocumentsOwnFile(const CFileBuf& doc, const std::string& name) {
  if (doc.GetFileName().empty()) return false;
  FileIdentity written, own;
  return GetFileIdentity(name, &written) && GetFileIdentity(doc.GetFileName(), &own) &&
         written == own;
}

}  // namespace

WriteResult CFileView::SaveSelectionAs(const std::string& name, bool overwriteReadOnly) {
  if (!m_sel.active) return SaveDocumentAs(name, overwriteReadOnly);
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
  const bool whole = first <= 0 && last >= m_pBuf->GetLineCount() - 1;
  if (result && whole && IsDocumentsOwnFile(*m_pBuf, name)) m_pBuf->SetModified(false);
  return result;
}

}  // namespace pellora
