#pragma once

#include <QFont>

#include "platform/log_font.h"

namespace pellora {

// The height's magnitude is the pixel size; a missing face falls back through fontconfig.
QFont FontFromLogFont(const LogFont& lf);
// The settings-file record of a font the user picked; fields a QFont does
// not know keep their values from base.
LogFont LogFontFromFont(const QFont& font, const LogFont& base);

}  // namespace pellora
