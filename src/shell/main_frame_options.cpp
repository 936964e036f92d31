#include "shell/main_frame.h"

namespace pellora {

void CMainFrame::RegisterOptionCommands() {}
std::string CMainFrame::GetOptionText(int, std::size_t) const {
  return {};
}
bool CMainFrame::IsOptionChecked(int) const {
  return false;
}
void CMainFrame::SetOptionCheck(int, bool) {}
void CMainFrame::PromoteEntry(int, const QString&) {}
void CMainFrame::OnOptionEnter() {}
void CMainFrame::OnViewPickedWord() {}
void CMainFrame::OnExtEditUpdate() {}
void CMainFrame::OnExtSelEndOk(int) {}
void CMainFrame::RefreshDirList() {}
void CMainFrame::OnDirSelChange() {}
void CMainFrame::OnResultSelChange() {}

}  // namespace pellora
