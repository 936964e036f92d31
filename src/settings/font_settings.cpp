/*
 * Moves a LogFont to and from one section of the settings file. Two tables pair each numeric key
 * with the LogFont member it fills, and ForEachNumber walks both for reading and for writing, so
 * the two directions cover the same keys in the same order. Reads go through ReadSetting, which
 * holds each value to its key's range, while writes store the numbers as they are.
 */
#include "settings/font_settings.h"

#include <cstdint>
#include <type_traits>

#include "platform/profile_file.h"
#include "settings/setting_keys.h"

namespace pellora {
namespace {

using namespace setting;

template <typename T>
struct FontField {
  const IntKey& key;
  T LogFont::*field;
};

// In the order the file is written; the face name comes last.
constexpr FontField<std::int32_t> kNumbers[] = {
    {kHeight, &LogFont::lfHeight}, {kWidth, &LogFont::lfWidth}, {kWeight, &LogFont::lfWeight}};
constexpr FontField<std::uint8_t> kBytes[] = {{kItalic, &LogFont::lfItalic},
                                              {kUnderline, &LogFont::lfUnderline},
                                              {kStrikeOut, &LogFont::lfStrikeOut},
                                              {kCharSet, &LogFont::lfCharSet},
                                              {kOutputPrecision, &LogFont::lfOutPrecision},
                                              {kClipPrecision, &LogFont::lfClipPrecision},
                                              {kQuality, &LogFont::lfQuality},
                                              {kPitchAndFamily, &LogFont::lfPitchAndFamily}};

template <typename Visit>
void ForEachNumber(Visit visit) {
  for (const auto& field : kNumbers) visit(field);
  for (const auto& field : kBytes) visit(field);
}

}  // namespace

LogFont ReadFontSettings(const ProfileFile& file, const char* section) {
  LogFont lf;
  ForEachNumber([&](const auto& f) {
    using Field = std::remove_reference_t<decltype(lf.*f.field)>;
    // The byte keys have the range 0 to 255, so the narrowing loses nothing: a stored Italic of
    // 300 has already become the default 0.
    lf.*f.field = static_cast<Field>(ReadSetting(file, section, f.key));
  });
  lf.lfFaceName = ReadSetting(file, section, kFaceName);
  return lf;
}

void WriteFontSettings(const LogFont& lf, ProfileFile& file, const char* section) {
  ForEachNumber([&](const auto& f) { file.WriteInt(section, f.key.key, lf.*f.field); });
  // Cut at the limit the read uses; a shorter name is written whole.
  file.WriteString(section, kFaceName.key, lf.lfFaceName.substr(0, kFaceName.limit));
}

}  // namespace pellora
