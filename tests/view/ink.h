#pragma once

#include <QImage>

namespace pellora::test {

// Whether column x of image holds anything but white.
inline bool ColumnHasInk(const QImage& image, int x) {
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  }
  return false;
}

// The leftmost column with ink, -1 for a blank image.
inline int InkLeft(const QImage& image) {
  for (int x = 0; x < image.width(); ++x) {
    if (ColumnHasInk(image, x)) return x;
  }
  return -1;
}

// The right edge of the ink, in pixels from the left; 0 for a blank image.
inline int InkRight(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x) {
    if (ColumnHasInk(image, x)) return x + 1;
  }
  return 0;
}

}  // namespace pellora::test
