#include "dialogs/template_layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

// One axis of the template: the pixels of each unit, more where a text asks.
class Axis {
 public:
  Axis(int units, double unitPixels) : m_pixels(static_cast<std::size_t>(units), unitPixels) {}

  // The span [start, end) takes at least need pixels, spread evenly over its units.
  void Need(int start, int end, int need) {
    start = std::clamp(start, 0, Units());
    end = std::clamp(end, start, Units());
    const double missing = need - (Sum(end) - Sum(start));
    if (missing <= 0 || end == start) return;
    for (int u = start; u < end; ++u) m_pixels[Index(u)] += missing / (end - start);
  }
  // The pixel where a unit begins; rounding up never takes a pixel from a need.
  int At(int unit) const { return static_cast<int>(std::ceil(Sum(unit) - 1e-6)); }

 private:
  int Units() const { return static_cast<int>(m_pixels.size()); }
  static std::size_t Index(int unit) { return static_cast<std::size_t>(unit); }
  double Sum(int end) const {
    double sum = 0;
    for (int u = 0; u < std::clamp(end, 0, Units()); ++u) sum += m_pixels[Index(u)];
    return sum;
  }
  std::vector<double> m_pixels;
};

// A button's text as drawn: a mnemonic's marker is not, a doubled one draws one.
QString DrawnText(const QString& text) {
  QString drawn;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    drawn += text[i];
  }
  return drawn;
}

}  // namespace

QSize TextRoom(const QWidget* control) {
  if (qobject_cast<const QLabel*>(control) || qobject_cast<const QCheckBox*>(control) ||
      qobject_cast<const QRadioButton*>(control)) {
    return control->sizeHint();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(control)) return group->minimumSizeHint();
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    // The text within the button's margins, not the style's least button width.
    const QStyle* style = button->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    const int text = button->fontMetrics().horizontalAdvance(DrawnText(button->text()));
    return QSize(text + margins, button->sizeHint().height());
  }
  return QSize();
}

QSize LayOutTemplate(const DialogUnits& du, QSize templateUnits, std::span<const Placed> controls) {
  int width = templateUnits.width(), height = templateUnits.height();
  for (const Placed& c : controls) {
    width = std::max(width, c.place.x + c.place.width);
    height = std::max(height, c.place.y + c.place.height);
  }
  Axis x(width, du.UnitWidth()), y(height, du.UnitHeight());
  for (const Placed& c : controls) {
    const QSize room = c.fit ? TextRoom(c.control) : QSize();
    if (room.width() > 0) x.Need(c.place.x, c.place.x + c.place.width, room.width());
    if (room.height() > 0) y.Need(c.place.y, c.place.y + c.place.height, room.height());
  }
  for (const Placed& c : controls) {
    const Place& p = c.place;
    c.control->setGeometry(x.At(p.x), y.At(p.y), x.At(p.x + p.width) - x.At(p.x),
                           y.At(p.y + p.height) - y.At(p.y));
    // A group box goes behind the controls it frames, whatever its tab place.
    if (qobject_cast<QGroupBox*>(c.control)) c.control->lower();
  }
  return QSize(x.At(width), y.At(height));
}

void LayOutDialog(QWidget* dialog, const DialogUnits& du, QSize templateUnits,
                  std::initializer_list<Placed> controls) {
  dialog->setFixedSize(LayOutTemplate(du, templateUnits, controls));
}

}  // namespace pellora
