#pragma once

#include <QString>
#include <string>

#include "platform/yield_pump.h"
#include "shell/main_frame.h"

namespace pellora::bench {

// Picks one path for File > Open and Save As alike, as a user would in the dialogs.
class PathChooser : public IFileChooser {
 public:
  explicit PathChooser(const std::string& path) : m_path(QString::fromStdString(path)) {}
  QString ChooseFileToOpen(QWidget*) override { return m_path; }
  QString ChooseFileToSave(QWidget*) override { return m_path; }

 private:
  QString m_path;
};

// Creates the window as the application does, with a real yield pump in its
// services, and shows it at 1920 x 1080. False when it could not be created.
bool ShowBenchFrame(CMainFrame& frame, IYieldPump& pump);

}  // namespace pellora::bench
