#pragma once

#include <string>
#include <vector>

#include "platform/prompts.h"
#include "report.h"
#include "shell/main_frame.h"

namespace pellora::bench {

// Found in the last line of the source file alone.
inline constexpr const char* kLastLineText = "zq_last_line_xj";
// Marks every tenth line of the marked copy; a Replace All makes it kReplacement.
inline constexpr const char* kMarker = "zqmark";
inline constexpr const char* kReplacement = "zqchanged";
// The selections of the clipboard and delete figures.
inline constexpr long long kSelectionLines = 1'000'000;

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

struct EditSetup {
  CMainFrame* frame = nullptr;
  BenchPrompts* prompts = nullptr;
  IClipboardStore* clipboard = nullptr;  // the frame's: the desktop's
  std::string source;                    // the generated lines, then one holding kLastLineText
  std::string marked;                    // the source with every tenth line marked
  int runs = 5;
  Report* report = nullptr;
};

void RunFindFirst(const EditSetup& setup);
// Replace All against sed, its lines checked, its memory over three passes
// and the event loop's largest gap.
void RunReplaceAll(const EditSetup& setup);
// Copy and Paste of a million lines, and their Delete from the middle.
void RunLineEdits(const EditSetup& setup);

}  // namespace pellora::bench
