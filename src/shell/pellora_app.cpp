#include "shell/pellora_app.h"

#include "panes/command_ids.h"
#include "panes/command_table.h"
#include "panes/sts_mtr.h"
#include "panes/toolbar_images.h"
#include "platform/services.h"
#include "shell/about_dlg.h"
#include "shell/main_frame.h"

namespace pellora {

using namespace cmd;

CPelloraApp::CPelloraApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromLatin1(kAppTitle));
  setApplicationVersion(QStringLiteral(PELLORA_VERSION));
  setDesktopFileName(QStringLiteral("pellora"));
  OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(ID_APP_EXIT, [this] {
    if (m_pMainWnd) m_pMainWnd->close();
  });
}

// The document code must never reach a window that is gone.
CPelloraApp::~CPelloraApp() {
  ResetAppServices();
}

bool CPelloraApp::InitInstance() {
  setWindowIcon(AppIcon());
  m_pMainWnd = std::make_unique<CMainFrame>();
  m_pMainWnd->SetAppTarget(this);
  if (!m_pMainWnd->OnCreate()) return false;
  AppServices() = Services{m_pMainWnd->StatusMeter(), this, &m_clipboard, &m_beep, &m_messageBox};
  m_signals = new TerminationSignals(this);
  connect(m_signals, &TerminationSignals::Requested, this, [this] {
    if (m_pMainWnd) m_pMainWnd->close();
  });
  m_pMainWnd->show();
  return true;
}

int CPelloraApp::ExitInstance(int code) {
  ResetAppServices();
  m_pMainWnd.reset();
  return code;
}

void CPelloraApp::OnAppAbout() {
  CAboutDlg dialog(m_pMainWnd.get());
  dialog.exec();
}

}  // namespace pellora
