#pragma once

#include <string>
#include <vector>

#include "bench_frame.h"
#include "report.h"
#include "shell/main_frame.h"

namespace pellora::bench {

// Found in the last line of the source file alone.
inline constexpr const char* kLastLineText = "zq_last_line_xj";
// Marks every tenth line of the marked copy; a Replace All makes it kReplacement.
inline constexpr const char* kMarker = "zqmark";
inline constexpr const char* kReplacement = "zqchanged";
// The marker as a regular expression with a group, and replacements that
// make it kReplacement through the group: the window's and sed's.
inline constexpr const char* kMarkerPattern = "(zq)m[a-z]{2}k";
inline constexpr const char* kGroupReplacement = "$1changed";
inline constexpr const char* kSedGroupReplacement = "\\1changed";
// Found in the last line alone, as a pattern with no literal text to look for.
inline constexpr const char* kLastLinePattern = "[xyz]q_l[a-z]{3}_l[i]ne_[x-z]j";
// The selections of the clipboard and delete figures.
inline constexpr long long kSelectionLines = 1'000'000;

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
// Find First of a regular expression against the same matcher run over the
// document's lines alone.
void RunRegexFindFirst(const EditSetup& setup);
// Replace All against sed, its lines checked, its memory over three passes
// and the event loop's largest gap.
void RunReplaceAll(const EditSetup& setup);
// Replace All with a group reference against sed -E, the lines checked and
// the event loop's largest gap.
void RunRegexReplaceAll(const EditSetup& setup);
// Copy and Paste of a million lines, and their Delete from the middle.
void RunLineEdits(const EditSetup& setup);

}  // namespace pellora::bench
