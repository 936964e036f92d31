/*
 * Works out where the main window goes, by scaling the design's sizes on a first start or by
 * choosing a screen for a saved placement.
 */
#include "shell/first_start.h"

#include "platform/qt/rect_inside.h"

namespace pellora {

namespace {

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;

int Share(int length, int designPart, int designWhole) {
  // Multiplies before dividing, in 64 bits so that the product fits: 1920 * 350 / 640 gives 1050.
  // Any fraction is dropped.
  return static_cast<int>(static_cast<long long>(length) * designPart / designWhole);
}

long long Area(const QRect& r) {
  return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

}  // namespace

FirstStartPlacement FirstStartPlacementIn(const QRect& available, QSize least) {
  const int w = available.width(), h = available.height();
  FirstStartPlacement placement;
  QRect window(available.x() + Share(w, 50, kDesignWidth),
               available.y() + Share(h, 50, kDesignHeight), Share(w, 350, kDesignWidth),
               Share(h, 250, kDesignHeight));
  // Growing comes before Inside, so the available area has the last word over least.
  if (least.isValid()) window.setSize(window.size().expandedTo(least));
  placement.window = Inside(window, available);
  placement.column = Share(w, 75, kDesignWidth);
  return placement;
}

QRect KeptOnScreen(const QRect& wanted, const QList<QRect>& available) {
  if (available.isEmpty()) return wanted;
  const QRect* best = &available.front();
  for (const QRect& area : available) {
    // Strictly greater, so the earlier screen wins a tie.
    if (Area(area & wanted) > Area(*best & wanted)) best = &area;
  }
  return Inside(wanted, *best);
}

}  // namespace pellora
