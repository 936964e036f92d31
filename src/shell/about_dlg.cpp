#include "shell/about_dlg.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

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

std::string g_buildTime;

}  // namespace

void SetBuildTime(std::string_view time) {
  g_buildTime = time;
}

// In the asctime form the design shows.
QString BuildStamp(std::string_view time) {
  const QString label = QStringLiteral("Compiled:");
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const std::string text(time);
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u %2u:%2u:%2u", &year, &month, &day, &hour, &minute,
                  &second) != 6) {
    return label;
  }
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                           std::chrono::day(day)};
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 60) return label;
  const unsigned wd = weekday(sys_days(ymd)).c_encoding();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%.3s %.3s%3u %02u:%02u:%02u %d", kDays + 3 * wd,
                kMonths + 3 * (month - 1), day, hour, minute, second, year);
  return label + QString::fromLatin1(stamp);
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
    wide = std::max(wide, need.width() / (item.place.width * unitX));
    tall = std::max(tall, need.height() / (item.place.height * unitY));
  }
  const double sx = unitX * wide, sy = unitY * tall;
  for (const Item& item : items) {
    const Place& p = item.place;
    const int left = static_cast<int>(p.x * sx), top = static_cast<int>(p.y * sy);
    const auto right = static_cast<int>(std::ceil((p.x + p.width) * sx));
    const auto bottom = static_cast<int>(std::ceil((p.y + p.height) * sy));
    item.widget->setGeometry(left, top, right - left, bottom - top);
  }
  setFixedSize(static_cast<int>(std::ceil(kTemplateWidth * sx)),
               static_cast<int>(std::ceil(kTemplateHeight * sy)));
}

void CAboutDlg::DoDataExchange() {
  m_stamp->setText(BuildStamp(g_buildTime));
  LayOut();
}

void CAboutDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayOut();
}

QString CAboutDlg::StampText() const {
  return m_stamp->text();
}

}  // namespace pellora
