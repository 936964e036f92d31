/*
 * Builds the configuration dialog in code from coordinates in dialog units, and ties its controls
 * to the member variables that hold the settings. The constructor creates the controls, fixes the
 * size and then calls DoDataExchange, which pairs each input control with its variable and, for
 * numbers, the range allowed.
 */
#include "panes/dialogs/config_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

struct Place {
  int x, y, width, height;
};

// In dialog units, like each Place; the constructor turns them into pixels.
constexpr int kTemplateWidth = 203, kTemplateHeight = 126;

// Converts the place with the parent's font, so controls grow with the dialog's text. The parent
// owns the control, so callers never delete it.
template <typename Control>
Control* Make(const char* text, const char* name, const Place& place, QWidget* parent) {
  auto* control = new Control(QString::fromLatin1(text), parent);
  control->setObjectName(QString::fromLatin1(name));
  const DialogUnits du(parent->font());
  control->setGeometry(du.Rect(place.x, place.y, place.width, place.height));
  return control;
}

QLineEdit* MakeEdit(const char* name, const Place& place, QWidget* parent) {
  return Make<QLineEdit>("", name, place, parent);
}

}  // namespace

CConfigDlg::CConfigDlg(QWidget* parent, IPrompts* prompts) : ExchangeDialog(parent, prompts) {
  setWindowTitle(QStringLiteral("Configuration"));
  // The group boxes first, so the controls inside lie above them.
  Make<QGroupBox>("Display Options", "displayGroup", {8, 4, 87, 70}, this);
  // The boxes are only drawn frames: the controls are children of the dialog, not of the box.
  // Their places count from the dialog's corner, and moving a box does not move what lies in it.
  Make<QGroupBox>("Print Options", "printGroup", {104, 4, 88, 68}, this);
  Make<QGroupBox>("MultiTask Searches", "multiTaskGroup", {8, 84, 88, 37}, this);

  // Then in the template's order, which is the tab order.
  m_tabSize = MakeEdit("tabSize", {16, 23, 16, 12}, this);
  Make<QLabel>("Tab Size", "tabSizeLabel", {37, 25, 30, 8}, this);
  m_lineNumbers = Make<QCheckBox>("Line numbers", "lineNumbers", {24, 39, 60, 10}, this);
  m_autoload = Make<QCheckBox>("Autoload File", "autoload", {24, 52, 62, 10}, this);
  // Radio buttons with the same parent exclude each other, so a second pair placed directly on
  // this dialog would join this one unless put in a QButtonGroup.
  m_multiYes = Make<QRadioButton>("Yes", "multiTaskYes", {16, 97, 34, 10}, this);
  m_multiYes->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  m_multiNo = Make<QRadioButton>("No", "multiTaskNo", {16, 108, 34, 10}, this);
  m_leftMargin = MakeEdit("leftMargin", {112, 20, 22, 13}, this);
  Make<QLabel>("L. Margin", "leftMarginLabel", {140, 20, 40, 8}, this);
  m_lineWrapCol = MakeEdit("lineWrapCol", {112, 36, 22, 12}, this);
  Make<QLabel>("Line-Wrap\nColumn", "lineWrapColLabel", {140, 36, 34, 16}, this);
  m_header = Make<QCheckBox>("  Header", "header", {124, 56, 60, 10}, this);
  auto* ok = Make<QPushButton>("OK", "ok", {128, 88, 33, 14}, this);
  ok->setDefault(true);
  auto* cancel = Make<QPushButton>("Cancel", "cancel", {128, 107, 33, 14}, this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  const DialogUnits du(font());
  setFixedSize(du.X(kTemplateWidth), du.Y(kTemplateHeight));
  // Has to come after the last Make, since the exchange is given the control pointers set above.
  DoDataExchange();
  m_tabSize->setFocus();
}

CConfigDlg::~CConfigDlg() = default;

void CConfigDlg::DoDataExchange() {
  DataExchange& dx = Exchange();
  dx.Check(m_lineNumbers, &m_bLineNumbers);
  dx.Check(m_header, &m_bHeader);
  dx.Int(m_tabSize, &m_nTabSize, 0, 16);
  dx.Float(m_leftMargin, &m_fLeftMargin, 0.0f, 8.0f);
  dx.Radio({m_multiYes, m_multiNo}, &m_nMultiTask);
  dx.Check(m_autoload, &m_bAutoload);
  dx.Int(m_lineWrapCol, &m_nLineWrapCol, 0, 200);
}

}  // namespace pellora
