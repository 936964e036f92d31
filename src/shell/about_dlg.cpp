#include "shell/about_dlg.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "panes/dialogs/template_layout.h"
#include "panes/toolbar_images.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

constexpr int kTemplateWidth = 177, kTemplateHeight = 62;

constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr const char* kDays = "SunMonTueWedThuFriSat";

// The asctime form of the compiler's __DATE__ ("Mmm dd yyyy") and __TIME__.
QString FormatStamp(const char* date, const char* time) {
  char month[4] = {};
  int day = 0, year = 0;
  if (std::sscanf(date, "%3s %d %d", month, &day, &year) != 3) return QString();
  const char* found = std::strstr(kMonths, month);
  unsigned m = found ? static_cast<unsigned>((found - kMonths) / 3 + 1) : 1;
  using namespace std::chrono;
  year_month_day ymd{std::chrono::year(year), std::chrono::month(m),
                     std::chrono::day(static_cast<unsigned>(day))};
  unsigned wd = weekday(sys_days(ymd)).c_encoding();
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %s %d", kDays + 3 * wd, kMonths + 3 * (m - 1), day,
                time, year);
  return QString::fromLatin1(text);
}

}  // namespace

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
  LayOutDialog(this, DialogUnits(font()), {kTemplateWidth, kTemplateHeight},
               {{m_frame, {5, 12, 27, 28}},
                {m_icon, {5, 12, 27, 28}},
                {m_product, {40, 10, 90, 20}},
                {m_maker, {40, 32, 90, 8}},
                {m_stamp, {40, 44, 134, 10}},
                {m_ok, {135, 10, 32, 14}}});
}

void CAboutDlg::DoDataExchange() {
  m_stamp->setText(BuildStamp());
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
