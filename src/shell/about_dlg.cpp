/*
 * Builds the About box and turns the build time's text into the stamp it shows. SetBuildTime keeps
 * the text in a string that the constructor reads once, through DoDataExchange, so it has to be
 * set before the dialog is made. The controls are placed from a template in dialog units, and
 * placed again when the font changes, since those units depend on it.
 */
#include "shell/about_dlg.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <string>

#include "dialogs/template_layout.h"
#include "panes/toolbar_images.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

constexpr int kTemplateWidth = 177, kTemplateHeight = 62;

constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr const char* kDays = "SunMonTueWedThuFriSat";

// Empty until SetBuildTime runs; BuildStamp then gives the label alone.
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
  // All six numbers must convert; whatever follows the seconds is ignored.
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u %2u:%2u:%2u", &year, &month, &day, &hour, &minute,
                  &second) != 6) {
    return label;
  }
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                           std::chrono::day(day)};
  // ok() refuses dates such as 30 February and keeps month within 1 to 12, which the lookup in
  // kMonths needs. A second of 60, a leap second, passes.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 60) return label;
  // Counts from Sunday as 0, like kDays: 2026-12-22 is a Tuesday, so wd is 2 and its name starts
  // at offset 6. The %.3s below ends each name after three letters, as the tables have no
  // separators.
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
  // Comes last because it fills the stamp, replacing "Static", and then lays out all the controls
  // made above.
  DoDataExchange();
}

void CAboutDlg::LayOut() {
  LayOutDialog(this, DialogUnits(font()), {kTemplateWidth, kTemplateHeight},
               {{m_frame, {5, 12, 27, 28}},
                {m_icon, {5, 12, 27, 28}},
                {m_product, {40, 10, 90, 20}},
                {m_maker, {40, 32, 90, 8}},
                {m_stamp, {40, 44, 134, 10}},
                {m_ok, {135, 10, 32, 14}}});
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
