#include "shell/main_frame.h"

namespace pellora {

void CMainFrame::RegisterHistoryCommands() {}
void CMainFrame::OnPreviousFile() {}
void CMainFrame::OnHistoryList() {}

}  // namespace pellora
