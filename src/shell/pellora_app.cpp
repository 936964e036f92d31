#include "shell/pellora_app.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QTimer>

#include "commands/command_ids.h"
#include "panes/command_table.h"
#include "panes/sts_mtr.h"
#include "panes/toolbar_images.h"
#include "shell/about_dlg.h"
#include "shell/leftover_saves_offer.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

CPelloraApp::CPelloraApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromLatin1(kAppTitle));
  setApplicationVersion(QStringLiteral(PELLORA_VERSION));
  setDesktopFileName(QStringLiteral("pellora"));
  OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  OnCommand(ID_APP_EXIT, [this] {
    if (m_pMainWnd) m_pMainWnd->close();
  });
}

// The window goes before the services it was given.
CPelloraApp::~CPelloraApp() {
  m_pMainWnd.reset();
}

bool CPelloraApp::InitInstance(const std::optional<std::string>& path) {
  setWindowIcon(AppIcon());
  m_pMainWnd = std::make_unique<CMainFrame>();
  m_pMainWnd->SetAppTarget(this);
  if (!m_pMainWnd->OnCreate()) return false;
  m_pMainWnd->SetServices(
      Services{m_pMainWnd->StatusMeter(), this, &m_clipboard, &m_beep, &m_prompts});
  m_prompts.SetWindow(m_pMainWnd.get());
  m_signals = new TerminationSignals(this);
  CloseOnTermination(*m_signals, *m_pMainWnd, m_prompts);
  m_pMainWnd->show();
  OfferLeftoverSaves(m_prompts);  // before any file is opened: it may be one of them
  // After the first paint, so that a message about the path has a window under it.
  if (path) {
    QTimer::singleShot(0, m_pMainWnd.get(),
                       [frame = m_pMainWnd.get(), path = *path] { frame->OpenStartupPath(path); });
  }
  return true;
}

int CPelloraApp::ExitInstance(int code) {
  m_pMainWnd.reset();
  return code;
}

// The viewer's printer is the one of the run, made when first asked for.
void CPelloraApp::OnFilePrintSetup() {
  if (!m_pMainWnd) return;
  QPageSetupDialog dialog(&m_pMainWnd->View()->Printer(), m_pMainWnd.get());
  dialog.exec();
}

void CPelloraApp::OnAppAbout() {
  CAboutDlg dialog(m_pMainWnd.get());
  dialog.exec();
}

}  // namespace pellora
