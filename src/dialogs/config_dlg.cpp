/*
 * Edits display, print and multitasking options on one form. SetDisplay copies the settings into
 * members, the exchange moves those between members and controls, and Display merges them over the
 * copy that SetDisplay kept. SetDisplay therefore has to come before Display, or the settings
 * without a control would come from a default DisplaySettings. The autoload flag takes no part in
 * this and is set and read directly as a member.
 */
#include "dialogs/config_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>

#include "dialogs/dialog_places.h"
#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

constexpr int kTemplateWidth = 203, kTemplateHeight = 126;
constexpr Place kDisplayGroup{8, 4, 87, 70};
constexpr Place kPrintGroup{104, 4, 88, 68};
constexpr Place kMultiTaskGroup{8, 84, 88, 37};
constexpr Place kTabSize{16, 23, 16, 12};
constexpr Place kTabSizeLabel{37, 25, 30, 8};
constexpr Place kLineNumbers{24, 39, 60, 10};
constexpr Place kAutoload{24, 52, 62, 10};
constexpr Place kMultiYes{16, 97, 34, 10};
constexpr Place kMultiNo{16, 108, 34, 10};
constexpr Place kLeftMargin{112, 20, 22, 13};
constexpr Place kLeftMarginLabel{140, 20, 40, 8};
constexpr Place kLineWrapCol{112, 36, 22, 12};
constexpr Place kLineWrapColLabel{140, 36, 34, 16};
constexpr Place kHeader{124, 56, 60, 10};
constexpr Place kOkButton{128, 88, 33, 14};
constexpr Place kCancelButton{128, 107, 33, 14};

// The fields are 16 bits wide; a value beyond them shows as the nearest they hold.
std::int16_t Narrow(int value) {
  using Limits = std::numeric_limits<std::int16_t>;
  // 40000 becomes 32767, where a bare cast would turn it into a negative number. The explicit int
  // is needed because clamp takes one type for all three arguments, and the limits are 16-bit.
  return static_cast<std::int16_t>(std::clamp<int>(value, Limits::min(), Limits::max()));
}

}  // namespace

CConfigDlg::CConfigDlg(QWidget* parent, IPrompts* prompts) : ExchangeDialog(parent, prompts) {
  setWindowTitle(QStringLiteral("Configuration"));
  m_displayGroup = MakeGroup("Display Options", this);
  m_printGroup = MakeGroup("Print Options", this);
  m_multiTaskGroup = MakeGroup("MultiTask Searches", this);
  // Creation order is the template's, which is the tab order.
  m_tabSize = MakeEdit("tabSize", this);
  m_tabSizeLabel = MakeLabel("Tab Size", this);
  m_lineNumbers = MakeCheck("Line numbers", "lineNumbers", this);
  m_autoload = MakeCheck("Autoload File", "autoload", this);
  m_multiYes = MakeRadio("Yes", "multiTaskYes", this);
  m_multiYes->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  m_multiNo = MakeRadio("No", "multiTaskNo", this);
  m_leftMargin = MakeEdit("leftMargin", this);
  m_leftMarginLabel = MakeLabel("L. Margin", this);
  m_lineWrapCol = MakeEdit("lineWrapCol", this);
  m_lineWrapColLabel = MakeLabel("Line-Wrap\nColumn", this);
  m_header = MakeCheck("  Header", "header", this);
  m_ok = MakeOkButton("OK", this);
  m_cancel = MakeCancelButton(this);
  // Has to follow the creation of the controls, because it stores their pointers. It only
  // registers the bindings; no value moves yet.
  DoDataExchange();
  LayOut();
  m_tabSize->setFocus();
}

CConfigDlg::~CConfigDlg() = default;

void CConfigDlg::SetDisplay(const DisplaySettings& display) {
  // Kept whole so that Display can hand back the fields that have no control.
  m_display = display;
  m_bLineNumbers = display.lineNumbers;
  m_bHeader = display.header;
  m_nTabSize = Narrow(display.tabSize);
  m_fLeftMargin = display.leftMargin;
  // The number is the button's position in the Radio list of DoDataExchange, so the two must
  // change together.
  m_nMultiTask = display.multitask ? 0 : 1;  // 0 is "Yes"
  m_nLineWrapCol = Narrow(display.lineWrapCol);
}

DisplaySettings CConfigDlg::Display() const {
  // Starts from the kept copy and overwrites only what the dialog edits.
  DisplaySettings display = m_display;
  display.lineNumbers = m_bLineNumbers;
  display.header = m_bHeader;
  // This is the narrowed value: a tab size that SetDisplay clamped comes back clamped, not as it
  // was given.
  display.tabSize = m_nTabSize;
  display.leftMargin = m_fLeftMargin;
  // With neither button checked the member is -1, which counts as "No" here.
  display.multitask = m_nMultiTask == 0;
  display.lineWrapCol = m_nLineWrapCol;
  return display;
}

void CConfigDlg::LayOut() {
  const DialogUnits du(font());
  LayOutDialog(this, du, {kTemplateWidth, kTemplateHeight},
               {{m_displayGroup, kDisplayGroup},
                {m_printGroup, kPrintGroup},
                {m_multiTaskGroup, kMultiTaskGroup},
                {m_tabSize, kTabSize},
                {m_tabSizeLabel, kTabSizeLabel},
                {m_lineNumbers, kLineNumbers},
                {m_autoload, kAutoload},
                {m_multiYes, kMultiYes},
                {m_multiNo, kMultiNo},
                {m_leftMargin, kLeftMargin},
                {m_leftMarginLabel, kLeftMarginLabel},
                {m_lineWrapCol, kLineWrapCol},
                {m_lineWrapColLabel, kLineWrapColLabel},
                {m_header, kHeader},
                {m_ok, kOkButton},
                {m_cancel, kCancelButton}});
}

// The order of these calls is the order of reading, so it decides which bad field is reported
// first. If the tab size fails, the line number and header members already hold their new values,
// while the margin, the radio choice, autoload and the wrap column keep their old ones.
void CConfigDlg::DoDataExchange() {
  DataExchange& dx = Exchange();
  dx.Check(m_lineNumbers, &m_bLineNumbers);
  dx.Check(m_header, &m_bHeader);
  dx.Int(m_tabSize, &m_nTabSize, 0, DisplayRange::kTabSizeMax);
  dx.Float(m_leftMargin, &m_fLeftMargin, 0.0f, DisplayRange::kLeftMarginMax);
  // The first button listed is index 0, the value that SetDisplay and Display take as "Yes".
  dx.Radio({m_multiYes, m_multiNo}, &m_nMultiTask);
  dx.Check(m_autoload, &m_bAutoload);
  dx.Int(m_lineWrapCol, &m_nLineWrapCol, 0, DisplayRange::kLineWrapColMax);
}

}  // namespace pellora
