#pragma once

#include <QWidget>
#include <climits>

#include "dialogs/config_dlg.h"

namespace pellora {

class ProfileFile;

// The values a number of the settings file may take: those the program itself
// writes. A value outside them, put there by hand, reads as the key's default;
// a bounded one (a list's length) as the nearest end instead.
struct IntRange {
  int min = INT_MIN;
  int max = INT_MAX;
  bool bounded = false;
};

struct IntKey {
  const char* key;
  int def;
  IntRange range;
};

// The left margin, in inches.
struct FloatKey {
  const char* key;
  float def;
  float min, max;
};

namespace setting {

// A flag: any number, 0 being off.
inline constexpr IntRange kFlag{};
// 512 points, the font dialog's largest size, at 96 pixels an inch.
inline constexpr int kFontPixelsMax = 683;
// Pixels: no widget is larger.
inline constexpr IntRange kPane{0, QWIDGETSIZE_MAX};
inline constexpr IntRange kEdge{-QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
inline constexpr IntRange kByte{0, 255};

// Each list's Count: an exit writes its 20 most recent entries.
inline constexpr int kSavedEntries = 20;
inline constexpr IntKey kCount{"Count", 0, {0, kSavedEntries, true}};

// [Settings]
inline constexpr IntKey kRecurse{"Recurse", 1, kFlag};
inline constexpr IntKey kCase{"Case", 0, kFlag};
inline constexpr IntKey kWholeWord{"WholeWord", 0, kFlag};
inline constexpr IntKey kMultitask{"Multitask", 1, kFlag};
inline constexpr IntKey kTabSize{"TabSize", 2, {0, ConfigRange::kTabSizeMax}};
inline constexpr IntKey kLineWrapCol{"LineWrapCol", 0, {0, ConfigRange::kLineWrapColMax}};
inline constexpr FloatKey kLeftMargin{"LMargin", 0.0f, 0.0f, ConfigRange::kLeftMarginMax};
inline constexpr IntKey kLineNum{"LineNum", 2, kFlag};
inline constexpr IntKey kHeader{"Header", 1, kFlag};
inline constexpr IntKey kShowOptions{"ShowOptions", 1, kFlag};
inline constexpr IntKey kAutoload{"Autoload", 0, kFlag};
inline constexpr IntKey kShowFirstHit{"ShowFirstHit", 1, kFlag};
inline constexpr IntKey kFilePane{"FilePane", 100, kPane};
inline constexpr IntKey kSearchPane{"SearchPane", 100, kPane};
inline constexpr IntKey kDirPane{"DirPane", 100, kPane};
inline constexpr IntKey kMsgPane{"MsgPane", 25, kPane};
inline constexpr IntKey kMsgPaneC{"MsgPaneC", 75, kPane};
inline constexpr IntKey kLeft{"Left", 50, kEdge};
inline constexpr IntKey kTop{"Top", 50, kEdge};
inline constexpr IntKey kRight{"Right", 400, kEdge};
inline constexpr IntKey kBottom{"Bottom", 300, kEdge};

// [Font]: a height of either sign is a pixel size (0 the toolkit's own),
// a weight 0 the toolkit's own or 1 to 1000; the rest are bytes. The width
// is not used, only kept.
inline constexpr IntKey kHeight{"Height", 11, {-kFontPixelsMax, kFontPixelsMax}};
inline constexpr IntKey kWidth{"Width", 0, {}};
inline constexpr IntKey kWeight{"Weight", 700, {0, 1000}};
inline constexpr IntKey kItalic{"Italic", 0, kByte};
inline constexpr IntKey kUnderline{"Underline", 0, kByte};
inline constexpr IntKey kStrikeOut{"StrikeOut", 0, kByte};
inline constexpr IntKey kCharSet{"CharSet", 0, kByte};
inline constexpr IntKey kOutputPrecision{"OutputPrecision", 2, kByte};
inline constexpr IntKey kClipPrecision{"ClipPrecision", 3, kByte};
inline constexpr IntKey kQuality{"Quality", 1, kByte};
inline constexpr IntKey kPitchAndFamily{"PitchAndFamily", 34, kByte};

}  // namespace setting

// The key's value within its range; def stands for the key's own default
// where the caller's depends on the screen.
int ReadSetting(const ProfileFile& file, const char* section, const IntKey& key);
int ReadSetting(const ProfileFile& file, const char* section, const IntKey& key, int def);
float ReadSetting(const ProfileFile& file, const char* section, const FloatKey& key);

}  // namespace pellora
