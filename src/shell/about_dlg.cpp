/*
 * Builds the About box and keeps its layout fitted to the font. The constructor makes the controls
 * without places, then DoDataExchange puts the build stamp in its label and calls LayOut, which
 * places them and sizes the box. The order matters, because LayOut measures the text the stamp
 * label holds at that moment. A font change runs LayOut again from the unscaled template, so
 * growth never builds up.
 */
#include "shell/about_dlg.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "panes/toolbar_images.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

// A control's place in the template, in dialog units.
struct Place {
  int x, y, width, height;
};
constexpr int kTemplateWidth = 177, kTemplateHeight = 62;

constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr const char* kDays = "SunMonTueWedThuFriSat";

// The asctime form of the compiler's __DATE__ ("Mmm dd yyyy") and __TIME__.
QString FormatStamp(const char* date, const char* time) {
  char month[4] = {};
  int day = 0, year = 0;
  // A date that does not give all three fields yields an empty string, and the stamp is then
  // "Compiled:" alone.
  if (std::sscanf(date, "%3s %d %d", month, &day, &year) != 3) return QString();
  const char* found = std::strstr(kMonths, month);
  // Each name takes three bytes: "Mar" is found at offset 6, giving 6 / 3 + 1 = 3. A name that is
  // not found counts as January.
  unsigned m = found ? static_cast<unsigned>((found - kMonths) / 3 + 1) : 1;
  using namespace std::chrono;
  year_month_day ymd{std::chrono::year(year), std::chrono::month(m),
                     std::chrono::day(static_cast<unsigned>(day))};
  // c_encoding counts from Sunday as 0, the order of kDays, so Tuesday is 2 and its name starts at
  // byte 6.
  unsigned wd = weekday(sys_days(ymd)).c_encoding();
  char text[64];
  // The precision in %.3s stops each name after three letters, as the tables have no terminator
  // between names. %3d supplies the blank before the day and pads it, so day 5 follows two blanks.
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %s %d", kDays + 3 * wd, kMonths + 3 * (m - 1), day,
                time, year);
  return QString::fromLatin1(text);
}

}  // namespace

// The date and time are those of this file's own compilation; building other files again does not
// move the stamp.
QString BuildStamp() {
  return QStringLiteral("Compiled:") + FormatStamp(__DATE__, __TIME__);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About "));
  m_frame = new QFrame(this);
  m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_icon = new QLabel(this);
  m_icon->setPixmap(AppIcon().pixmap(32, 32));
  m_icon->setAlignment(Qt::AlignCenter);
  m_product = new QLabel(QStringLiteral("Pellora Version %1\nfind text across many files")
                             .arg(QStringLiteral(PELLORA_VERSION)),
                         this);
  m_maker = new QLabel(QStringLiteral("Made by the Pellora developers"), this);
  m_stamp = new QLabel(QStringLiteral("Static"), this);
  m_stamp->setObjectName(QStringLiteral("control129"));
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  DoDataExchange();
}

void CAboutDlg::LayOut() {
  struct Item {
    QWidget* widget;
    Place place;
    bool text;  // a text that must show whole
  };
  // The frame and the icon share one place, so the icon sits inside the frame.
  const Item items[] = {{m_frame, {5, 12, 27, 28}, false},   {m_icon, {5, 12, 27, 28}, false},
                        {m_product, {40, 10, 90, 20}, true}, {m_maker, {40, 32, 90, 8}, true},
                        {m_stamp, {40, 44, 134, 10}, true},  {m_ok, {135, 10, 32, 14}, false}};
  const DialogUnits du(font());
  const double unitX = du.X(4) / 4.0, unitY = du.Y(8) / 8.0;  // pixels per dialog unit
  // In many fonts the template's places are too small for their texts: the
  // whole box grows, each way, by what its tightest text needs.
  double wide = 1.0, tall = 1.0;
  for (const Item& item : items) {
    if (!item.text) continue;
    const QSize need = item.widget->sizeHint();
    // With unitX at 1, a product text 135 pixels wide in its place of 90 raises wide to 1.5.
    // Starting from 1.0, the box never gets smaller than the template.
    wide = std::max(wide, need.width() / (item.place.width * unitX));
    tall = std::max(tall, need.height() / (item.place.height * unitY));
  }
  const double sx = unitX * wide, sy = unitY * tall;
  for (const Item& item : items) {
    const Place& p = item.place;
    // Left and top round down, right and bottom round up, so no control is smaller than its scaled
    // place and the tightest text still fits. At sx 1.5 the frame runs from 7 to 48, 41 pixels for
    // the 40.5 it needs.
    const int left = static_cast<int>(p.x * sx), top = static_cast<int>(p.y * sy);
    const auto right = static_cast<int>(std::ceil((p.x + p.width) * sx));
    const auto bottom = static_cast<int>(std::ceil((p.y + p.height) * sy));
    item.widget->setGeometry(left, top, right - left, bottom - top);
  }
  setFixedSize(static_cast<int>(std::ceil(kTemplateWidth * sx)),
               static_cast<int>(std::ceil(kTemplateHeight * sy)));
}

void CAboutDlg::DoDataExchange() {
  m_stamp->setText(BuildStamp());
  LayOut();
}

void CAboutDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The dialog units and the size hints both depend on the font, so the old places no longer hold.
  if (event->type() == QEvent::FontChange) LayOut();
}

QString CAboutDlg::StampText() const {
  return m_stamp->text();
}

}  // namespace pellora
