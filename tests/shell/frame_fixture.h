#pragma once

#include <QByteArray>
#include <QtTest/QtTest>
#include <memory>
#include <string>

#include "platform/profile_file.h"
#include "platform/qt/qt_yield_pump.h"
#include "platform/services.h"
#include "shell/main_frame.h"
#include "support/temp_dir.h"

namespace pellora::test {

// Installs a real yield pump for the life of the object.
class PumpingServices {
 public:
  PumpingServices() { AppServices().pump = &m_pump; }
  ~PumpingServices() { ResetAppServices(); }

 private:
  QtYieldPump m_pump;
};

// A main frame made the way the application makes it, with its own settings
// file in a fresh directory.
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
    return *frame;
  }
  CMainFrame& MakeShown() {
    Make();
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get())) qWarning("the frame was not exposed");
    return *frame;
  }

  TempDir dir;
  std::unique_ptr<CMainFrame> frame;
};

}  // namespace pellora::test
