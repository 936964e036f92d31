/*
 * Translates font records to QFont and back. A zero height, or a weight of zero or less, leaves
 * Qt's default in place.
 */
#include "platform/qt/font_mapping.h"

#include <cstdlib>

namespace pellora {

QFont FontFromLogFont(const LogFont& lf) {
  QFont font(QString::fromStdString(lf.lfFaceName));
  int pixels = std::abs(lf.lfHeight);
  if (pixels > 0) font.setPixelSize(pixels);
  if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 1, 1000)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

LogFont LogFontFromFont(const QFont& font, const LogFont& base) {
  LogFont lf = base;
  int pixels = font.pixelSize();
  // A font sized in points reports a pixel size of -1, so its points are converted at 96 dpi: 10
  // pt gives 13.33 + 0.5, cut to 13.
  if (pixels <= 0) pixels = static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
  lf.lfHeight = pixels;
  lf.lfWeight = font.weight();
  lf.lfItalic = font.italic() ? 1 : 0;
  lf.lfUnderline = font.underline() ? 1 : 0;
  lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
  lf.lfFaceName = font.family().toStdString().substr(0, LogFont::kMaxFaceName);
  return lf;
}

}  // namespace pellora
