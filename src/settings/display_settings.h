#pragma once

#include "platform/log_font.h"

namespace pellora {

// What the Configuration dialog takes; the settings file is read within the same ranges.
struct DisplayRange {
  static constexpr int kTabSizeMax = 16;
  static constexpr float kLeftMarginMax = 8.0f;
  static constexpr int kLineWrapColMax = 200;
};

// How the viewer shows and prints a document: the values the frame keeps,
// the Configuration dialog edits and the settings file holds. Zero until the
// file is read: its defaults are the key table's.
struct DisplaySettings {
  bool lineNumbers = false;
  int tabSize = 0;
  float leftMargin = 0.0f;  // inches
  bool header = false;
  // Whether long work (loads, finds, searches) lets other events run meanwhile.
  bool multitask = false;
  int lineWrapCol = 0;  // 0: lines are not wrapped
  LogFont font{};

  bool operator==(const DisplaySettings&) const = default;
};

}  // namespace pellora
