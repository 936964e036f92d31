#pragma once

#include <QRect>

namespace pellora {

// Where the window goes when no placement was saved. The design's sizes
// (the window at 50,50 and 350x250, its left column 75 wide) were made for
// a 640x480 screen; they become the same shares of the available area.
struct FirstStartPlacement {
  QRect window;
  int column = 0;
};
FirstStartPlacement FirstStartPlacementIn(const QRect& available);

}  // namespace pellora
