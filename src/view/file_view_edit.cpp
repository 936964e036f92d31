#include <algorithm>

#include "view/file_view.h"

namespace pellora {

void CFileView::ResetAfterEdit(LineIndex newTop) {
  m_sel.Clear();
  m_find.Rewind();
  m_lLineCount = m_pBuf ? std::max<LineIndex>(1, m_pBuf->GetLineCount()) : 1;
  // A selection past the end (the keys allow one) asks for a top line the
  // document no longer has.
  m_lTopLine = std::clamp<LineIndex>(newTop, 0, m_lLineCount - 1);
  MeasureGutter();
  m_nXScroll = 0;
  RefreshLines();
  viewport()->update();
  ShowVerticalPosition();
  ShowHorizontalPosition();
}

void CFileView::DeleteSelection() {
  if (!m_sel.active || !m_pBuf) return;
  const LineIndex lo = SelLo();
  m_pBuf->DeleteLines(lo, SelHi());
  ResetAfterEdit(std::max<LineIndex>(lo - 1, 0));
}

}  // namespace pellora
