#include <QComboBox>

#include "panes/command_ids.h"
#include "panes/dialogs/change_dir_dlg.h"
#include "panes/option_bar.h"
#include "platform/dir_choices.h"
#include "platform/qt/path_text.h"
#include "shell/main_frame.h"

namespace pellora {

using namespace cmd;

void CMainFrame::RegisterDialogCommands() {
  OnCommand(ID_CHANGE_DIRECTORY, [this] { OnChangeDirectory(); });
}

void CMainFrame::OnChangeDirectory() {
  {
    CChangeDirDlg dlg(this, ChoosableRoots());
    dlg.exec();
  }
  // The dialog moved the working directory, whichever button closed it.
  m_szCurrentPath = WorkingDirectory();
  m_wndOptionBar->Combo(IDC_PATHS)->setEditText(PathText(m_szCurrentPath));
  ShowCurrentPath();
  RefreshDirList();
}

}  // namespace pellora
