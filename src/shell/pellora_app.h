#pragma once

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/command_target.h"
#include "platform/qt/qt_beep.h"
#include "platform/qt/qt_prompts.h"
#include "platform/qt/qt_yield_pump.h"
#include "platform/qt/system_clipboard.h"
#include "platform/qt/termination_signals.h"
#include "platform/yield_pump.h"

namespace pellora {

class CMainFrame;

// The application: starts the main window, runs the loop, offers the yield
// pump to long work and handles About and Exit.
class CPelloraApp : public QApplication, public CommandTarget, public IYieldPump {
  Q_OBJECT

 public:
  CPelloraApp(int& argc, char** argv);
  ~CPelloraApp() override;

  // Shows the window; a path given is opened once the loop runs, as the
  // frame's OpenStartupPath does.
  bool InitInstance(const std::optional<std::string>& path = std::nullopt);
  int ExitInstance(int code);
  // Lets the window handle its events during long work, at most once per 10 ms.
  void PumpMessages() override { m_pump.PumpMessages(); }
  void OnAppAbout();
  // The printer's page set-up; the printer chosen is kept while the program runs.
  void OnFilePrintSetup();
  CMainFrame* MainFrame() const { return m_pMainWnd.get(); }

 private:
  std::unique_ptr<CMainFrame> m_pMainWnd;
  QtYieldPump m_pump;
  SystemClipboard m_clipboard;
  QtBeep m_beep;
  QtPrompts m_prompts;
  TerminationSignals* m_signals = nullptr;
};

}  // namespace pellora
