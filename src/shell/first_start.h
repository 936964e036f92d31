#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace pellora {

// Where the window goes when no placement was saved. The design's sizes
// (the window at 50,50 and 350x250, its left column 75 wide) were made for
// a 640x480 screen; they become the same shares of the available area. A
// window that would then be smaller than least (what its bars and panes need
// in its font) gets that size, as far as the area holds it.
struct FirstStartPlacement {
  QRect window;
  int column = 0;
};
FirstStartPlacement FirstStartPlacementIn(const QRect& available, QSize least = QSize());

// A saved placement on the screens there are now: on the screen whose
// available area shows the most of it (the first when none shows any part),
// shrunk to that area and moved into it, so no edge is out of reach.
QRect KeptOnScreen(const QRect& wanted, const QList<QRect>& available);

}  // namespace pellora
