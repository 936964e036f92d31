#include <QComboBox>
#include <algorithm>
#include <cstdint>
#include <limits>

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

namespace {

// The dialog's fields are 16 bits wide; a hand-edited setting beyond them
// shows as the nearest value they hold.
std::int16_t Narrow(int value) {
  using Limits = std::numeric_limits<std::int16_t>;
  return static_cast<std::int16_t>(std::clamp<int>(value, Limits::min(), Limits::max()));
}

}  // namespace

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
  dlg.m_nTabSize = Narrow(m_nTabSize);
  dlg.m_bLineNumbers = m_bLineNumbers;
  dlg.m_fLeftMargin = m_fLeftMargin;
  dlg.m_bHeader = m_bHeader;
  dlg.m_nMultiTask = m_bMultitask ? 0 : 1;  // 0 is "Yes"
  dlg.m_bAutoload = m_bAutoload;
  dlg.m_nLineWrapCol = Narrow(m_nLineWrapCol);
  if (dlg.DoModal() != CConfigDlg::kOk) return;
  m_nTabSize = dlg.m_nTabSize;
  m_bLineNumbers = dlg.m_bLineNumbers;
  m_fLeftMargin = dlg.m_fLeftMargin;
  m_bHeader = dlg.m_bHeader;
  m_bMultitask = dlg.m_nMultiTask == 0;
  m_bAutoload = dlg.m_bAutoload;
  m_nLineWrapCol = dlg.m_nLineWrapCol;
  PassViewOptions();
}

}  // namespace pellora
