#pragma once

#include <QRect>
#include <algorithm>

namespace pellora {

// The rectangle moved and shrunk as little as it takes to lie inside area,
// so none of a window placed there is out of reach.
inline QRect Inside(QRect r, const QRect& area) {
  r.setSize(r.size().boundedTo(area.size()));
  r.moveLeft(std::clamp(r.left(), area.left(), area.left() + area.width() - r.width()));
  r.moveTop(std::clamp(r.top(), area.top(), area.top() + area.height() - r.height()));
  return r;
}

}  // namespace pellora
