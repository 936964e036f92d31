#include "dialogs/ruler_dlg.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

constexpr int kColumns = 80;

// The window and its one control, in dialog units of the ruler's layout font.
constexpr int kTemplateWidth = 338, kTemplateHeight = 15;
constexpr int kRulerWidth = 325, kRulerHeight = 15;

// A fixed-pitch face at 9 points lays the window out, as it was drawn for one.
QFont LayoutFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  return font;
}

QLatin1Char Digit(int n) {
  return QLatin1Char(static_cast<char>('0' + n % 10));
}

}  // namespace

// The tens digit over every tenth column, then the units of every column.
QString CRulerDlg::RulerText() {
  QString tens, units;
  for (int column = 1; column <= kColumns; ++column) {
    tens += column % 10 == 0 ? Digit(column / 10) : QLatin1Char(' ');
    units += Digit(column);
  }
  return tens + QLatin1Char('\n') + units;
}

CRulerDlg::CRulerDlg(const QFont* font, QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Floats above the frame; the viewer keeps the keys until the user picks the ruler.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(false);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(QStringLiteral("Pellora Ruler"));

  m_ruler = new QLabel(RulerText(), this);
  m_ruler->setObjectName(QStringLiteral("ruler"));
  m_ruler->setTextFormat(Qt::PlainText);
  m_ruler->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_ruler->setFocusPolicy(Qt::NoFocus);
  if (font) m_ruler->setFont(*font);

  LayOut();
  PlaceOnParent();
  QWidget* active = QApplication::activeWindow();
  show();
  // Some platforms activate a new window whatever it asks: the keys go back
  // to the window that had them.
  if (active && active != this) active->activateWindow();
}

CRulerDlg::~CRulerDlg() = default;

void CRulerDlg::LayOut() {
  const DialogUnits du(LayoutFont());
  // Never narrower than the scale in its font, or the last columns would be cut.
  const QSize text = m_ruler->sizeHint();
  const int width = std::max(du.X(kRulerWidth), text.width());
  const int height = std::max(du.Y(kRulerHeight), text.height());
  m_ruler->setGeometry(0, 0, width, height);
  setFixedSize(width + du.X(kTemplateWidth - kRulerWidth), std::max(du.Y(kTemplateHeight), height));
}

void CRulerDlg::PlaceOnParent() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  // The menu bar is inside a main window's widget, but not in its client area.
  QPoint origin(0, 0);
  if (auto* frame = qobject_cast<QMainWindow*>(parent); frame && frame->menuWidget())
    origin.setY(frame->menuWidget()->height());
  move(parent->mapToGlobal(origin));
}

void CRulerDlg::reject() {
  close();
}

void CRulerDlg::closeEvent(QCloseEvent* event) {
  if (!m_bClosedSent) {
    m_bClosedSent = true;
    Q_EMIT RulerClosed();
  }
  event->accept();
}

void CRulerDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    close();
    return;
  }
  QDialog::mousePressEvent(event);
}

}  // namespace pellora
