#include "shell/main_frame.h"

namespace pellora {

void CMainFrame::RegisterSearchCommands() {}
void CMainFrame::OnSearchCurrentDir() {}
void CMainFrame::OnSearchPaths() {}
void CMainFrame::OnSearchCancelled() {}
void CMainFrame::RunSearch(const QString&, std::vector<std::string>) {}

}  // namespace pellora
