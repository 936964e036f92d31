/*
 * Builds the column search and replace form and binds its controls to the public members through
 * the base class's DataExchange. The dx calls set the order in which fields are read back, so the
 * rule that compares End with Start comes after both number fields.
 */
#include "dialogs/column_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialog_places.h"
#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

constexpr unsigned kLastColumn = 4095;
constexpr int kTemplateWidth = 227, kTemplateHeight = 94;
constexpr Place kMatchLabel{12, 16, 43, 8};
constexpr Place kMatch{8, 25, 70, 12};
constexpr Place kMatchColLabel{16, 40, 43, 8};
constexpr Place kMatchCol{64, 40, 15, 11};
constexpr Place kMatchCase{16, 56, 56, 10};
constexpr Place kWholeWord{16, 69, 56, 10};
constexpr Place kStartLabel{120, 20, 43, 8};
constexpr Place kStart{100, 20, 15, 11};
constexpr Place kEndLabel{120, 36, 44, 8};
constexpr Place kEnd{100, 36, 15, 11};
constexpr Place kWithLabel{100, 56, 44, 8};
constexpr Place kWith{96, 64, 70, 12};
constexpr Place kOkButton{184, 20, 36, 14};
constexpr Place kCancelButton{184, 40, 36, 14};
// The frame spans 4 to 84 both ways and so encloses the controls from "Match What" down to "Whole
// Word", which ends at y 79.
constexpr Place kSelectionGroup{4, 4, 80, 80};
constexpr Place kReplaceGroup{92, 4, 85, 80};

}  // namespace

CColumnDlg::CColumnDlg(QWidget* parent, IPrompts* prompts) : ExchangeDialog(parent, prompts) {
  setWindowTitle(QStringLiteral("Column Search/Replace"));
  // Creation order is the tab order.
  m_matchLabel = MakeLabel("Match What", this);
  m_match = MakeEdit("matchWhat", this);
  m_matchColLabel = MakeLabel("Starting at", this, Qt::AlignRight);
  m_matchCol = MakeEdit("startingAt", this);
  m_matchCase = MakeCheck("Match Case", "matchCase", this);
  m_wholeWord = MakeCheck("Whole Word", "wholeWord", this);
  m_startLabel = MakeLabel("Start (thru)", this);
  m_start = MakeEdit("startThru", this);
  m_endLabel = MakeLabel("End", this);
  m_end = MakeEdit("end", this);
  m_withLabel = MakeLabel("With", this);
  m_with = MakeEdit("with", this);
  m_ok = MakeOkButton("Do-It", this);
  m_cancel = MakeCancelButton(this);
  m_selectionGroup = MakeGroup("Record Selection", this);
  m_replaceGroup = MakeGroup("Replace Columns", this);

  // The exchange stores pointers to the members, not their values, so what is shown is what they
  // hold when Show runs.
  DataExchange& dx = Exchange();
  dx.Check(m_matchCase, &m_bMatchCase);
  dx.Check(m_wholeWord, &m_bWholeWord);
  dx.Text(m_match, &m_strMatch);
  dx.Text(m_with, &m_strWith);
  dx.Unsigned(m_start, &m_nStartCol, 0, kLastColumn);
  dx.Unsigned(m_end, &m_nEndCol, 0, kLastColumn);
  // End may stand just before Start, which inserts the text there; further
  // back, the columns between would be written twice.
  dx.Rule(m_end, [this]() -> std::optional<std::string> {
    // Start 10 gives low 9, so End 9 passes and End 8 fails with a message naming 9 and 4095.
    // Start 0 is handled apart because the unsigned subtraction would wrap to a huge bound.
    // Reading stops at the first failure, so both columns are within range by the time this runs.
    const unsigned low = m_nStartCol > 0 ? m_nStartCol - 1u : 0u;
    if (m_nEndCol >= low) return std::nullopt;
    return RangeMessage(kEnterIntegerBetween, std::to_string(low), std::to_string(kLastColumn));
  });
  // 0 must pass here because it means anywhere in the record; the upper bound is one above
  // kLastColumn.
  dx.Unsigned(m_matchCol, &m_nMatchCol, 0, 4096);
  LayOut();
}

// The constructor calls this after all controls exist, since the table hands over their pointers.
// A virtual call made there runs this class's version, even if a derived class overrides it.
void CColumnDlg::LayOut() {
  const DialogUnits du(font());
  LayOutDialog(this, du, {kTemplateWidth, kTemplateHeight},
               {{m_matchLabel, kMatchLabel},
                {m_match, kMatch},
                {m_matchColLabel, kMatchColLabel},
                {m_matchCol, kMatchCol},
                {m_matchCase, kMatchCase},
                {m_wholeWord, kWholeWord},
                {m_startLabel, kStartLabel},
                {m_start, kStart},
                {m_endLabel, kEndLabel},
                {m_end, kEnd},
                {m_withLabel, kWithLabel},
                {m_with, kWith},
                {m_ok, kOkButton},
                {m_cancel, kCancelButton},
                {m_selectionGroup, kSelectionGroup},
                {m_replaceGroup, kReplaceGroup}});
}

}  // namespace pellora
