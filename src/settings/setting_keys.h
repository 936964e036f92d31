#pragma once

#include <climits>
#include <cstddef>
#include <string>

#include "platform/log_font.h"
#include "settings/display_settings.h"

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

// A text, cut at limit bytes.
struct StringKey {
  const char* key;
  const char* def;
  std::size_t limit;
};

// One of the options bar's lists: its Count, then key1, key2, ... most recent first.
struct ListKey {
  const char* section;
  const char* key;
};

namespace setting {

inline constexpr char kSettings[] = "Settings";
inline constexpr char kFont[] = "Font";

// Texts are cut where the options bar's fields cut them (a buffer of 512
// bytes), so an entry reads back as the field held it; paths where the file
// system does.
inline constexpr std::size_t kTextLimit = 511;
inline constexpr std::size_t kPathLimit = 4096;

// A flag: any number, 0 being off.
inline constexpr IntRange kFlag{};
// 512 points, the font dialog's largest size, at 96 pixels an inch.
inline constexpr int kFontPixelsMax = 683;
// Pixels: no widget is larger than the toolkit's largest widget size.
inline constexpr int kWidgetSizeMax = (1 << 24) - 1;
inline constexpr IntRange kPane{0, kWidgetSizeMax};
inline constexpr IntRange kEdge{-kWidgetSizeMax, kWidgetSizeMax};
inline constexpr IntRange kByte{0, 255};

// Each list's Count: an exit writes its 20 most recent entries.
inline constexpr int kSavedEntries = 20;
inline constexpr IntKey kCount{"Count", 0, {0, kSavedEntries, true}};
// In the order the file is written.
inline constexpr ListKey kPaths{"Paths", "Path"};
inline constexpr ListKey kExtensions{"Extensions", "Extension"};
inline constexpr ListKey kSearches{"Searches", "Search"};

// [Settings]
inline constexpr StringKey kCurrentPath{"CurrentPath", "", kPathLimit};
inline constexpr StringKey kLastFile{"LastFile", "", kPathLimit};
inline constexpr IntKey kRecurse{"Recurse", 1, kFlag};
inline constexpr IntKey kCase{"Case", 0, kFlag};
inline constexpr IntKey kWholeWord{"WholeWord", 0, kFlag};
inline constexpr IntKey kRegExp{"RegExp", 0, kFlag};
inline constexpr IntKey kMultitask{"Multitask", 1, kFlag};
inline constexpr IntKey kTabSize{"TabSize", 2, {0, DisplayRange::kTabSizeMax}};
inline constexpr IntKey kLineWrapCol{"LineWrapCol", 0, {0, DisplayRange::kLineWrapColMax}};
inline constexpr FloatKey kLeftMargin{"LMargin", 0.0f, 0.0f, DisplayRange::kLeftMarginMax};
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
inline constexpr StringKey kFaceName{"FaceName", "Arial", LogFont::kMaxFaceName};

}  // namespace setting

// The key's value within its range; def stands for the key's own default
// where the caller's depends on the screen.
int ReadSetting(const ProfileFile& file, const char* section, const IntKey& key);
int ReadSetting(const ProfileFile& file, const char* section, const IntKey& key, int def);
float ReadSetting(const ProfileFile& file, const char* section, const FloatKey& key);
std::string ReadSetting(const ProfileFile& file, const char* section, const StringKey& key);
// A flag of [Settings]: any number but 0 is on.
bool ReadFlag(const ProfileFile& file, const IntKey& key);

}  // namespace pellora
