/*
 * Runs the modal dialogs that change frame-wide state: the working directory, and the display and
 * autoload options. Each handler waits for its dialog to close and then passes the outcome on.
 */
#include <QComboBox>

#include "commands/command_ids.h"
#include "dialogs/change_dir_dlg.h"
#include "dialogs/config_dlg.h"
#include "panes/option_bar.h"
#include "platform/dir_choices.h"
#include "platform/qt/path_text.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

void CMainFrame::RegisterDialogCommands() {
  OnCommand(ID_CHANGE_DIRECTORY, [this] { OnChangeDirectory(); });
  OnCommand(ID_CONFIGURE, [this] { OnConfigure(); });
}

void CMainFrame::OnChangeDirectory() {
  {
    CChangeDirDlg dlg(this, ChoosableRoots());
    dlg.exec();
  }
  // The dialog moved the working directory, whichever button closed it.
  AdoptWorkingDirectory();
}

void CMainFrame::OnConfigure() {
  CConfigDlg dlg(this, m_services.prompts);
  dlg.SetDisplay(m_display);
  dlg.m_bAutoload = m_bAutoload;
  // Any result but OK returns before the values are copied back, so the frame's members stay as
  // they were.
  if (dlg.DoModal() != CConfigDlg::kOk) return;
  m_display = dlg.Display();
  m_bAutoload = dlg.m_bAutoload;
  PassViewOptions();
}

}  // namespace pellora
