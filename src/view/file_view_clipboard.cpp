/*
 * Moves whole lines between the document and the clipboard service, and fills new documents from
 * the clipboard. Both kinds of paste go through PasteClipboard, which needs a document and an
 * active selection.
 */
#include <algorithm>

#include "view/file_view.h"

namespace pellora {
namespace {

constexpr const char* kClipboardName = "Clipbrd";

}  // namespace

void CFileView::CopySelection() {
  if (!m_pBuf) return;
  std::optional<std::string> block = m_pBuf->CopyLines(SelLo(), SelHi());
  if (!block) return;
  m_services.clipboard->SetText(std::move(*block));
}

void CFileView::AppendSelection() {
  if (!m_pBuf) return;
  std::optional<std::string> block = m_pBuf->CopyLines(SelLo(), SelHi());
  if (!block) return;
  std::string joined;
  if (std::optional<std::string> old = m_services.clipboard->GetText()) joined = std::move(*old);
  // The new lines overwrite the old text's NUL bytes: they follow its last real byte.
  std::size_t last = joined.find_last_not_of('\0');
  // "ab" followed by two NULs has its last real byte at 1 and is cut to 2; empty or all-NUL text
  // is cut to nothing.
  joined.resize(last == std::string::npos ? 0 : last + 1);
  joined += *block;
  m_services.clipboard->SetText(std::move(joined));
}

void CFileView::PasteClipboard() {
  if (!m_sel.active || !m_pBuf) return;
  const LineIndex lo = SelLo();
  m_pBuf->PasteLines(lo);
  ResetAfterEdit(std::max<LineIndex>(lo - 1, 0));
}

void CFileView::PasteIntoEmpty() {
  NewDocumentFromClipboard(kClipboardName, true);
}

bool CFileView::NewDocumentFromClipboard(const char* name, bool viewTabSize) {
  // Asked before anything changes, so a refusal leaves name, document and selection alone.
  if (m_pBuf && m_discardGuard && !m_discardGuard()) return false;
  m_szName = name;
  Q_EMIT TitleChanged(QString::fromLatin1(name));
  m_pBuf = std::make_unique<CFileBuf>(m_services);
  if (viewTabSize) m_pBuf->SetTabSize(m_nTabSize);
  m_pBuf->SetMultitask(m_bMultitask);
  // Nothing of a document dropped shows while the paste runs.
  m_visible.clear();
  m_shown.clear();
  // Without a selection PasteClipboard would return at once.
  m_sel.SelectLine(0);
  StopAutoScroll();
  m_lTopLine = 0;
  PasteClipboard();
  ShowNewDocument(0);
  return true;
}

}  // namespace pellora
