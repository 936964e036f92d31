/*
 * Reads single settings and brings what the file holds into the range or length that the key
 * declares.
 */
#include "settings/setting_keys.h"

#include <algorithm>

#include "platform/decimal_text.h"
#include "platform/profile_file.h"

namespace pellora {

int ReadSetting(const ProfileFile& file, const char* section, const IntKey& key) {
  return ReadSetting(file, section, key, key.def);
}

int ReadSetting(const ProfileFile& file, const char* section, const IntKey& key, int def) {
  const int value = file.GetInt(section, key.key, def);
  const IntRange& range = key.range;
  // A Count of 35 becomes 20 here, while a TabSize of -1 falls through to the next line and gives
  // def. There def is returned unchecked, so a caller's own default may lie outside the range.
  if (range.bounded) return std::clamp(value, range.min, range.max);
  return value < range.min || value > range.max ? def : value;
}

float ReadSetting(const ProfileFile& file, const char* section, const FloatKey& key) {
  const std::string text = file.GetString(section, key.key, "", setting::kTextLimit);
  if (text.empty()) return key.def;
  const float value = ParseMargin(text);
  return value < key.min || value > key.max ? key.def : value;
}

std::string ReadSetting(const ProfileFile& file, const char* section, const StringKey& key) {
  return file.GetString(section, key.key, key.def, key.limit);
}

bool ReadFlag(const ProfileFile& file, const IntKey& key) {
  return ReadSetting(file, setting::kSettings, key) != 0;
}

}  // namespace pellora
