/*
 * Asks for one number, the new record length, and leaves changing the records to the opener. The
 * constructor binds the field to m_nRecordLength, and the base class does the showing and reading.
 */
#include "dialogs/lrecl_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialog_places.h"
#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

constexpr int kTemplateWidth = 185, kTemplateHeight = 92;
constexpr Place kOkButton{125, 50, 50, 14};
constexpr Place kCancelButton{125, 70, 50, 14};
constexpr Place kLength{65, 60, 20, 13};
// Tall enough for the label's two lines: at 8 vertical units a line they need 16 of the 20. The
// three lines of kNote need 24 of its 31.
constexpr Place kLengthLabel{14, 60, 44, 20};
constexpr Place kNote{15, 9, 160, 31};

}  // namespace

CLreclDlg::CLreclDlg(QWidget* parent, IPrompts* prompts) : ExchangeDialog(parent, prompts) {
  setWindowTitle(QStringLiteral("LRECL Parameters"));
  // Creation order is the tab order.
  m_ok = MakeOkButton("OK", this);
  m_cancel = MakeCancelButton(this);
  m_length = MakeEdit("recordLength", this);
  m_lengthLabel = MakeLabel("New Record\nLength", this, Qt::AlignRight);
  m_note = MakeLabel(
      "All Records will be Truncated\\\nPaded with spaces to the\nNew Record Length:", this,
      Qt::AlignHCenter);
  // The member starts at 0, outside these bounds, so the opener should set a length before
  // DoModal.
  Exchange().Int(m_length, &m_nRecordLength, 1, 4096);
  LayOut();
}

void CLreclDlg::LayOut() {
  const DialogUnits du(font());
  LayOutDialog(this, du, {kTemplateWidth, kTemplateHeight},
               {{m_ok, kOkButton},
                {m_cancel, kCancelButton},
                {m_length, kLength},
                {m_lengthLabel, kLengthLabel},
                {m_note, kNote}});
}

}  // namespace pellora
