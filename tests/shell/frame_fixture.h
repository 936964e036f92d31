#pragma once

#include <QByteArray>
#include <QtTest/QtTest>
#include <memory>
#include <string>

#include "panes/sts_mtr.h"
#include "platform/profile_file.h"
#include "platform/qt/qt_yield_pump.h"
#include "platform/qt/system_clipboard.h"
#include "platform/services.h"
#include "shell/main_frame.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace pellora::test {

// Gives the frame a real yield pump for the life of the object.
class PumpingServices {
 public:
  explicit PumpingServices(CMainFrame& frame) : m_frame(frame), m_old(frame.GetServices()) {
    Services services = m_old;
    services.pump = &m_pump;
    m_frame.SetServices(services);
  }
  ~PumpingServices() { m_frame.SetServices(m_old); }

 private:
  CMainFrame& m_frame;
  Services m_old;
  QtYieldPump m_pump;
};

class CountingBeep final : public IBeep {
 public:
  void Beep() override { ++count; }
  int count = 0;
};

// A main frame made the way the application makes it, with its own settings
// file in a fresh directory, the desktop clipboard, and prompts answered by
// the test's script instead of modal boxes.
class FrameFixture {
 public:
  FrameFixture() { qputenv("PELLORA_INI", QByteArray::fromStdString(IniPath())); }
  std::string IniPath() const { return dir.File("config/PELLORA.INI"); }
  ProfileFile Ini() const {
    ProfileFile file(IniPath());
    file.Load();
    return file;
  }
  CMainFrame& Make() {
    frame = std::make_unique<CMainFrame>();
    frame->OnCreate();
    frame->SetServices(
        Services{frame->StatusMeter(), frame->GetServices().pump, &clipboard, &beep, &prompts});
    return *frame;
  }
  // Shown at its placement from the settings file, or at size when given.
  CMainFrame& MakeShown(QSize size = {}) {
    Make();
    if (size.isValid()) frame->resize(size);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get())) qWarning("the frame was not exposed");
    return *frame;
  }

  TempDir dir;
  SystemClipboard clipboard;
  CountingBeep beep;
  ScriptedPrompts prompts;
  std::unique_ptr<CMainFrame> frame;
};

}  // namespace pellora::test
