#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/prompts.h"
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

// Answers as a user who throws away the last run's edits before the next
// (Discard) and wants no further pass nor anything else destroyed (No,
// Cancel); keeps the questions asked.
class BenchPrompts final : public IPrompts {
 public:
  PromptAnswer Ask(const Prompt& prompt) override {
    asked.push_back(prompt.text);
    if (prompt.buttons == PromptButtons::kSaveDiscardCancel) return PromptAnswer::kDiscard;
    return NullPrompts::SafeAnswer(prompt.buttons);
  }
  std::vector<std::string> asked;
};

// The main of a benchmark with a window: reads the data's size (--mb N,
// PELLORA_BENCH_MB, 1024 MiB by default), makes the scratch directory, which
// holds the window's settings file too (never the user's), runs the offscreen
// application and run(megabytes) in it, and removes the scratch directory.
int WindowBenchMain(int argc, char** argv, const char* name, int (*run)(std::uint64_t megabytes));

// Creates the window as the application does, with a real yield pump in its
// services (and the prompts and clipboard given; null keeps the window's
// own), and shows it at 1920 x 1080. False when it could not be created.
bool ShowBenchFrame(CMainFrame& frame, IYieldPump& pump, IPrompts* prompts = nullptr,
                    IClipboardStore* clipboard = nullptr);

}  // namespace pellora::bench
