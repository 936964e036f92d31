/*
 * Creates the ruler on request and forgets it when RulerClosed arrives; m_pRuler doubles as the
 * sign that one is open.
 */
#include "dialogs/ruler_dlg.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

void CMainFrame::OnViewRuler() {
  if (m_pRuler) return;
  m_pRuler = new CRulerDlg(&m_pView->ViewFont(), this);
  connect(m_pRuler, &CRulerDlg::RulerClosed, this, &CMainFrame::OnRulerClosed);
}

void CMainFrame::OnRulerClosed() {
  m_pRuler = nullptr;
  UpdateCommandUi();
}

}  // namespace pellora
