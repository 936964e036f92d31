/*
 * Measures the font once, holding both sizes at 1 or more.
 */
#include "platform/qt/dialog_units.h"

#include <QFontMetrics>

namespace pellora {

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetrics fm(font);
  m_charWidth = std::max(1, fm.averageCharWidth());
  m_charHeight = std::max(1, fm.height());
}

}  // namespace pellora
