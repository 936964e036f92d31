/*
 * Collects the match text, start column, options and delete choice for removing records. The
 * constructor makes the controls, binds the inputs to public members through the inherited
 * exchange, and adds a rule that tries the pattern. The base class shows the members before the
 * run and reads them back on OK.
 */
#include "dialogs/find_delete_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/dialog_places.h"
#include "dialogs/pattern_check.h"
#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

// The template's, with room in the selection group for Regular Expression.
constexpr int kTemplateWidth = 223, kTemplateHeight = 122;
// Places are x, y, width and height in dialog units, measured from the dialog's corner even inside
// a group box. The selection group, for example, runs from 5 to 116 across, and kRegExp inside it
// from 20 to 110.
constexpr Place kMatchLabel{15, 20, 84, 8};
constexpr Place kMatch{10, 31, 90, 13};
constexpr Place kStartLabel{20, 48, 55, 10};
constexpr Place kStart{80, 48, 20, 13};
constexpr Place kMatchCase{20, 68, 70, 10};
constexpr Place kWholeWord{20, 80, 75, 10};
constexpr Place kRegExp{20, 92, 90, 10};
constexpr Place kDeleteMatches{135, 20, 65, 10};
constexpr Place kDeleteNoMatches{135, 35, 70, 10};
constexpr Place kOnMatchGroup{130, 5, 80, 45};
constexpr Place kOkButton{144, 64, 50, 14};
constexpr Place kCancelButton{144, 84, 50, 14};
constexpr Place kSelectionGroup{5, 5, 111, 107};

}  // namespace

CFindDeleteDlg::CFindDeleteDlg(QWidget* parent, IPrompts* prompts)
    : ExchangeDialog(parent, prompts) {
  setWindowTitle(QStringLiteral("Find / Delete Records"));
  // Creation order is the tab order.
  m_matchLabel = MakeLabel("Match What", this);
  m_match = MakeEdit("matchWhat", this);
  m_startLabel = MakeLabel("Starting at", this, Qt::AlignRight);
  m_start = MakeEdit("startingAt", this);
  m_matchCase = MakeCheck("Match Case", "matchCase", this);
  m_wholeWord = MakeCheck("Whole Word", "wholeWord", this);
  m_regExp = MakeCheck("Regular E&xpression", "regExp", this);
  m_deleteMatches = MakeRadio("Delete Matches", "deleteMatches", this);
  m_deleteNoMatches = MakeRadio("Delete NoMatches", "deleteNoMatches", this);
  m_onMatchGroup = MakeGroup("OnMatch Option", this);
  m_ok = MakeOkButton("OK", this);
  m_cancel = MakeCancelButton(this);
  m_selectionGroup = MakeGroup("Record Selection", this);

  DataExchange& dx = Exchange();
  dx.Text(m_match, &m_strMatch);
  dx.Check(m_wholeWord, &m_bWholeWord);
  // The order in the list gives the number: m_deleteMatches is 0 and m_deleteNoMatches is 1, as
  // m_nOnMatch expects.
  dx.Radio({m_deleteMatches, m_deleteNoMatches}, &m_nOnMatch);
  dx.Unsigned(m_start, &m_nStartCol, 0, 4095);
  dx.Check(m_matchCase, &m_bMatchCase);
  dx.Check(m_regExp, &m_bRegExp);
  // Records are matched one line at a time.
  dx.Rule(m_match, [this] {
    // Reads the members, not the controls, so the fields it needs are bound ahead of it. Without
    // m_bRegExp PatternFault gives nothing, and any literal text passes.
    return PatternFault({m_strMatch, m_bMatchCase, m_bWholeWord, m_bRegExp}, MatchFlavor::kLine);
  });
  // Comes last because LayOut hands on every control pointer set above.
  LayOut();
}

void CFindDeleteDlg::LayOut() {
  const DialogUnits du(font());
  LayOutDialog(this, du, {kTemplateWidth, kTemplateHeight},
               {{m_matchLabel, kMatchLabel},
                {m_match, kMatch},
                {m_startLabel, kStartLabel},
                {m_start, kStart},
                {m_matchCase, kMatchCase},
                {m_wholeWord, kWholeWord},
                {m_regExp, kRegExp},
                {m_deleteMatches, kDeleteMatches},
                {m_deleteNoMatches, kDeleteNoMatches},
                {m_onMatchGroup, kOnMatchGroup},
                {m_ok, kOkButton},
                {m_cancel, kCancelButton},
                {m_selectionGroup, kSelectionGroup}});
}

}  // namespace pellora
