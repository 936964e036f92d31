#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace pellora {

// The sixteen toolbar images, drawn in code, in button order
// (0 open, 1 change directory, 2 print preview, 3 delete file, 4 cut, 5 copy,
// 6 append, 7 paste, 8 find next, 9 search paths, 10 history, 11 options bar,
// 12 line numbers, 13 ruler, 14 font, 15 help index).
// Drawn for a screen of that device-pixel ratio: the same 16x15 logical
// pixels, ratio times as many device pixels, never an image scaled up.
QPixmap ToolbarImage(int index, qreal ratio = 1.0);
// A button's image at the ratios of today's screens; the toolkit picks the one
// that fits the screen the button is on.
QIcon ToolbarIcon(int index);
inline constexpr int kToolbarImageCount = 16;
inline constexpr QSize kToolbarImageSize{16, 15};
// The program's icon, at the sizes a desktop asks for.
QIcon AppIcon();

}  // namespace pellora
