/*
 * Scales the design's lengths to the available area and offsets the window by that area's corner.
 */
#include "shell/first_start.h"

namespace pellora {

namespace {

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;

// The product is formed in long long so that it cannot overflow an int; the division drops the
// fraction. A width of 1920 gives 1920 * 350 / 640 = 1050.
int Share(int length, int designPart, int designWhole) {
  return static_cast<int>(static_cast<long long>(length) * designPart / designWhole);
}

}  // namespace

FirstStartPlacement FirstStartPlacementIn(const QRect& available) {
  const int w = available.width(), h = available.height();
  FirstStartPlacement placement;
  placement.window =
      QRect(available.x() + Share(w, 50, kDesignWidth), available.y() + Share(h, 50, kDesignHeight),
            Share(w, 350, kDesignWidth), Share(h, 250, kDesignHeight));
  placement.column = Share(w, 75, kDesignWidth);
  return placement;
}

}  // namespace pellora
