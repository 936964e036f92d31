/*
 * Builds a dialog that collects pairs of strings and two file names into public members, which the
 * opener reads afterwards. The constructor makes the controls and binds the four edit fields to
 * those members through Exchange(). From then on each handler starts with Read, which brings the
 * typed text into the members; those that change a member end the change with Show, which puts it
 * back on screen. Finished pairs go to the list on screen and to the table set by SetTable, which
 * stays the caller's.
 */
#include "dialogs/translate_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/dialog_places.h"
#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"

namespace pellora {
namespace {

// Each place is x, y, width and height in dialog units. The fields must stay inside their group's
// rectangle: kOld ends at 33 + 92 = 125, within kStringsGroup, which ends at 4 + 128 = 132.
constexpr int kTemplateWidth = 263, kTemplateHeight = 150;
constexpr Place kReminder{10, 20, 118, 8};
constexpr Place kOldLabel{10, 38, 20, 8};
constexpr Place kOld{33, 36, 92, 12};
constexpr Place kNewLabel{10, 58, 20, 8};
constexpr Place kNew{33, 56, 92, 12};
constexpr Place kStringsGroup{4, 8, 128, 68};
constexpr Place kInLabel{140, 19, 40, 8};
constexpr Place kIn{140, 28, 75, 12};
constexpr Place kBrowseIn{218, 27, 36, 14};
constexpr Place kOutLabel{140, 46, 40, 8};
constexpr Place kOut{140, 55, 75, 12};
constexpr Place kBrowseOut{218, 54, 36, 14};
constexpr Place kFilesGroup{136, 8, 123, 68};
constexpr Place kTableLabel{4, 90, 80, 8};
constexpr Place kListTable{4, 100, 196, 44};
constexpr Place kMoreButton{216, 88, 40, 14};
constexpr Place kDoItButton{216, 112, 40, 14};
constexpr Place kCancelButton{216, 128, 40, 14};

// Never the default button when it has the focus: Enter stays "Do It".
QPushButton* MakeSideButton(const char* text, const char* name, QWidget* parent) {
  QPushButton* button = MakeButton(text, name, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CTranslateDlg::CTranslateDlg(QWidget* parent, IPrompts* prompts, FilePicker picker)
    : ExchangeDialog(parent, prompts), m_picker(std::move(picker)) {
  setWindowTitle(QStringLiteral("String Translation"));
  // Creation order is the tab order.
  m_reminder = MakeLabel("{ control characters as [nnn] }", this);
  m_oldLabel = MakeLabel("Old", this);
  m_old = MakeEdit("old", this);
  m_newLabel = MakeLabel("New", this);
  m_new = MakeEdit("new", this);
  m_stringsGroup = MakeGroup("Strings", this);
  m_inLabel = MakeLabel("In", this);
  m_in = MakeEdit("in", this);
  m_browseIn = MakeSideButton("Browse", "browseIn", this);
  m_outLabel = MakeLabel("Out", this);
  m_out = MakeEdit("out", this);
  m_browseOut = MakeSideButton("Browse", "browseOut", this);
  m_filesGroup = MakeGroup("Files", this);
  m_tableLabel = MakeLabel("Translation Table:", this);
  m_listTable = new QListWidget(this);
  m_listTable->setObjectName(QStringLiteral("table"));
  m_more = MakeSideButton("More", "more", this);
  m_doIt = MakeOkButton("Do It", this);
  m_cancel = MakeCancelButton(this);

  connect(m_more, &QPushButton::clicked, this, [this] { OnMore(); });
  connect(m_browseIn, &QPushButton::clicked, this,
          [this] { OnBrowse(&m_strIn, "Select Input File", false); });
  connect(m_browseOut, &QPushButton::clicked, this,
          [this] { OnBrowse(&m_strOut, "Select Output File", true); });

  // The exchange holds the members' addresses, so the Browse handlers, given the same addresses,
  // need only set a member and call Show.
  DataExchange& dx = Exchange();
  dx.Text(m_old, &m_strOld, kMaxStringChars);
  dx.Text(m_new, &m_strNew, kMaxStringChars);
  dx.Path(m_in, &m_strIn);
  dx.Path(m_out, &m_strOut);
  // Comes last because the layout reads every control pointer set above.
  LayOut();
}

void CTranslateDlg::LayOut() {
  const DialogUnits du(font());
  // Old and New labels share units 10 to 30, so growth for either text moves both edit fields
  // alike and keeps them aligned.
  LayOutDialog(this, du, {kTemplateWidth, kTemplateHeight},
               {{m_reminder, kReminder},
                {m_oldLabel, kOldLabel},
                {m_old, kOld},
                {m_newLabel, kNewLabel},
                {m_new, kNew},
                {m_stringsGroup, kStringsGroup},
                {m_inLabel, kInLabel},
                {m_in, kIn},
                {m_browseIn, kBrowseIn},
                {m_outLabel, kOutLabel},
                {m_out, kOut},
                {m_browseOut, kBrowseOut},
                {m_filesGroup, kFilesGroup},
                {m_tableLabel, kTableLabel},
                {m_listTable, kListTable},
                {m_more, kMoreButton},
                {m_doIt, kDoItButton},
                {m_cancel, kCancelButton}});
}

// Keeps the pointer, not a copy, so the table must live as long as pairs can be added. With null
// the list is emptied and later pairs are only shown.
void CTranslateDlg::SetTable(std::vector<TransEntry>* table) {
  m_pTable = table;
  m_listTable->clear();
  if (!table) return;
  for (const TransEntry& e : *table) m_listTable->addItem(DecodeLine(e.szOld + "=" + e.szNew));
}

// An empty Old adds nothing, but an empty New is allowed: the pair is then listed as "abc=".
void CTranslateDlg::OnMore() {
  if (!Exchange().Read()) return;
  if (!m_strOld.empty()) AddPair();
}

void CTranslateDlg::AddPair() {
  // The list and the table must take the strings before they are cleared below; Show then empties
  // the fields for the next pair.
  m_listTable->addItem(DecodeLine(m_strOld + "=" + m_strNew));
  if (m_pTable) m_pTable->push_back(TransEntry{m_strOld, 0, m_strNew, 0});
  m_strOld.clear();
  m_strNew.clear();
  Exchange().Show();
  m_old->setFocus();
}

// A failed Read leaves the dialog open. After a pending pair is added, m_strOld and m_strNew are
// empty, so the opener finds that pair in the table only.
void CTranslateDlg::accept() {
  if (!Exchange().Read()) return;
  if (!m_strOld.empty()) AddPair();
  QDialog::accept();
}

void CTranslateDlg::OnBrowse(std::string* member, const char* title, bool output) {
  // Reading first saves what was typed in the other fields, which Show would otherwise overwrite
  // with older member values.
  if (!Exchange().Read() || !m_picker) return;
  const QString chosen = m_picker(this, QString::fromLatin1(title), output);
  // A cancelled picker gives an empty path, and the name already entered stays.
  if (!chosen.isEmpty()) *member = PickedPathBytes(chosen);
  Exchange().Show();
}

}  // namespace pellora
