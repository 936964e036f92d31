#pragma once

#include <cstdint>
#include <string>

namespace pellora {

// A display font as the settings file stores it. The user interface turns it
// into a real font; fields it has no use for are kept so they round-trip.
struct LogFont {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;  // at most kMaxFaceName bytes

  static constexpr std::size_t kMaxFaceName = 31;
  bool operator==(const LogFont&) const = default;
};

}  // namespace pellora
