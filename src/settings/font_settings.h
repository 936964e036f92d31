#pragma once

#include "platform/log_font.h"

namespace pellora {

class ProfileFile;

// The twelve keys of a font section; escapement and orientation are not
// stored and read as 0.
LogFont ReadFontSettings(const ProfileFile& file, const char* section);
void WriteFontSettings(const LogFont& font, ProfileFile& file, const char* section);

}  // namespace pellora
