#pragma once

#include <QFont>
#include <QRect>

namespace pellora {

// Dialog-unit layouts keep their proportions in any font: x times the average
// character width over 4, y times the character height over 8.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const { return units * m_charWidth / 4; }
  int Y(int units) const { return units * m_charHeight / 8; }
  QRect Rect(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
  }
  // Pixels in one unit, unrounded.
  double UnitWidth() const { return m_charWidth / 4.0; }
  double UnitHeight() const { return m_charHeight / 8.0; }

 private:
  int m_charWidth;
  int m_charHeight;
};

}  // namespace pellora
