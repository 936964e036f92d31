#pragma once

#include <QApplication>
#include <QFont>

namespace pellora::test {

// An installed face at a pixel size, so geometry is the same on every machine.
inline void UseFixedFont(int pixelSize = 12) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  QApplication::setFont(font);
}

}  // namespace pellora::test
