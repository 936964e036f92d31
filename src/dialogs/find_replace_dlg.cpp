#include "dialogs/find_replace_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialogs/dialog_places.h"
#include "dialogs/pattern_check.h"
#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"

namespace pellora {
namespace {

// The Replace dialog's layout, with the label column and the check boxes a
// little wider, as this toolkit's check marks and fonts take more room.
constexpr Place kFindLabel{4, 9, 56, 8};
constexpr Place kFindWhat{62, 7, 106, 12};
constexpr Place kReplaceLabel{4, 26, 56, 8};
constexpr Place kReplaceWith{62, 24, 106, 12};
constexpr Place kWholeWord{5, 46, 116, 12};
constexpr Place kMatchCase{5, 62, 70, 12};
constexpr Place kRegExp{5, 78, 116, 12};
constexpr Place kAcrossLines{17, 94, 104, 12};  // under the box it depends on
constexpr Place kFindNext{172, 4, 54, 14};
constexpr Place kReplace{172, 21, 54, 14};
constexpr Place kReplaceAll{172, 38, 54, 14};
constexpr Place kCancel{172, 55, 54, 14};
constexpr int kTemplateWidth = 232, kTemplateHeight = 110;

// As many characters as the option bar's search field takes.
constexpr int kFieldChars = static_cast<int>(kFindReplaceTextLimit);

QLineEdit* MakeField(const char* name, QWidget* parent) {
  QLineEdit* field = MakeEdit(name, parent);
  field->setMaxLength(kFieldChars);
  return field;
}

QLabel* MakeNamedLabel(const char* text, const char* name, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A field's text as the document's bytes, cut to whole characters: a
// character outside ASCII takes more than one byte.
std::string FieldBytes(const QLineEdit* field) {
  std::string bytes = ToDocumentBytes(field->text());
  bytes.resize(WholeCharacterPrefix(bytes, kFindReplaceTextLimit));
  return bytes;
}

}  // namespace

CFindReplaceDlg::CFindReplaceDlg(QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // A small window of its own above the parent's, with a caption and a close box.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Replace"));

  // Creation order is the tab order.
  m_findLabel = MakeNamedLabel("Find what:", "findLabel", this);
  m_findWhat = MakeField("findWhat", this);
  m_replaceLabel = MakeNamedLabel("Replace with:", "replaceLabel", this);
  m_replaceWith = MakeField("replaceWith", this);
  m_wholeWord = MakeCheck("Match &whole word only", "wholeWord", this);
  m_matchCase = MakeCheck("Match &case", "matchCase", this);
  m_regExp = MakeCheck("Regular E&xpression", "regExp", this);
  m_acrossLines = MakeCheck("Across &Lines", "acrossLines", this);
  m_findNext = MakeButton("&Find Next", "findNext", this);
  m_replace = MakeButton("&Replace", "replace", this);
  m_replaceAll = MakeButton("Replace &All", "replaceAll", this);
  m_cancel = MakeButton("Cancel", "cancel", this);
  m_findLabel->setBuddy(m_findWhat);
  m_replaceLabel->setBuddy(m_replaceWith);
  m_findNext->setDefault(true);

  connect(m_findWhat, &QLineEdit::textChanged, this, &CFindReplaceDlg::UpdateButtons);
  connect(m_regExp, &QCheckBox::toggled, m_acrossLines, &QWidget::setEnabled);
  m_acrossLines->setEnabled(false);
  connect(m_findNext, &QPushButton::clicked, this, [this] { Send(FR_FINDNEXT); });
  connect(m_replace, &QPushButton::clicked, this, [this] { Send(FR_REPLACE); });
  connect(m_replaceAll, &QPushButton::clicked, this, [this] { Send(FR_REPLACEALL); });
  connect(m_cancel, &QPushButton::clicked, this, &CFindReplaceDlg::reject);
  UpdateButtons();
  LayOut();
}

CFindReplaceDlg::~CFindReplaceDlg() {
  // Destroyed with its parent, never closed: the owner still hears of it.
  m_bDeleteHeld = false;
  SendTerm();
}

void CFindReplaceDlg::Present() {
  show();
  raise();
  activateWindow();
  m_findWhat->setFocus(Qt::OtherFocusReason);
  m_findWhat->selectAll();
}

void CFindReplaceDlg::SetRegularExpression(bool on) {
  m_regExp->setChecked(on);
}

void CFindReplaceDlg::LayOut() {
  const DialogUnits du(font());
  LayOutDialog(this, du, {kTemplateWidth, kTemplateHeight},
               {{m_findLabel, kFindLabel},
                {m_findWhat, kFindWhat},
                {m_replaceLabel, kReplaceLabel},
                {m_replaceWith, kReplaceWith},
                {m_wholeWord, kWholeWord},
                {m_matchCase, kMatchCase},
                {m_regExp, kRegExp},
                {m_acrossLines, kAcrossLines},
                {m_findNext, kFindNext},
                {m_replace, kReplace},
                {m_replaceAll, kReplaceAll},
                {m_cancel, kCancel}});
}

void CFindReplaceDlg::UpdateButtons() {
  const bool any = !m_findWhat->text().isEmpty();
  for (QPushButton* button : {m_findNext, m_replace, m_replaceAll}) button->setEnabled(any);
}

FindReplaceRequest CFindReplaceDlg::Read(unsigned action) const {
  FindReplaceRequest request;
  request.findWhat = FieldBytes(m_findWhat);
  request.replaceWith = FieldBytes(m_replaceWith);
  request.flags = FR_DOWN | action;
  if (m_wholeWord->isChecked()) request.flags |= FR_WHOLEWORD;
  if (m_matchCase->isChecked()) request.flags |= FR_MATCHCASE;
  if (m_regExp->isChecked()) {
    request.flags |= FR_REGEX;
    if (m_acrossLines->isChecked()) request.flags |= FR_ACROSSLINES;
  }
  return request;
}

void CFindReplaceDlg::Send(unsigned action) {
  if (m_bTermSent) return;  // a press that reaches a closing dialog
  const FindReplaceRequest request = Read(action);
  // The viewer finds one line at a time, or lines joined with Across Lines.
  const QPointer<CFindReplaceDlg> alive(this);
  if (m_prompts && !AcceptPattern(request.Match(), MatchFlavor::kLine, *m_prompts)) {
    if (!alive) return;  // the message box's loop saw the parent go
    m_findWhat->setFocus(Qt::OtherFocusReason);
    m_findWhat->selectAll();
    return;
  }
  Emit(request);
}

void CFindReplaceDlg::SendTerm() {
  if (m_bTermSent) return;
  m_bTermSent = true;
  Emit(Read(FR_DIALOGTERM));
}

void CFindReplaceDlg::Emit(const FindReplaceRequest& request) {
  const QPointer<CFindReplaceDlg> alive(this);
  ++m_nEmitting;
  Q_EMIT Request(request);
  if (!alive) return;  // destroyed with its parent by the slot
  if (--m_nEmitting == 0 && m_bDeleteHeld) {
    m_bDeleteHeld = false;
    deleteLater();
  }
}

bool CFindReplaceDlg::event(QEvent* event) {
  // A slot that pumps events would otherwise delete the dialog under its own
  // press (Cancel during a Replace All): the deletion waits for the press.
  if (event->type() == QEvent::DeferredDelete && m_nEmitting > 0) {
    m_bDeleteHeld = true;
    return true;
  }
  return QDialog::event(event);
}

void CFindReplaceDlg::reject() {
  // Cancel and Escape: the owner hears first, then the window goes.
  SendTerm();
  close();
}

void CFindReplaceDlg::closeEvent(QCloseEvent* event) {
  SendTerm();
  event->accept();
}

void CFindReplaceDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayOut();
}

}  // namespace pellora
