/*
 * Drives a real modal message box with clicks, keys and a close, and checks the answer that comes
 * back. Each method ending in _data fills a table of question kinds and expected answers, and the
 * method of the same name runs once per row. Ask does not return until the box has ended, so the
 * callback that acts on the box must be registered with WhenModal before Ask is called. The
 * callback leaves what it saw in captured locals, which are checked once Ask is back.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <algorithm>

#include "platform/qt/qt_prompts.h"
#include "support/modal_driver.h"

// Qt Test keeps table cells in QVariant, so a type used as a column needs this declaration.
Q_DECLARE_METATYPE(pellora::PromptButtons)
Q_DECLARE_METATYPE(pellora::PromptAnswer)

namespace pellora {
namespace {

using test::WhenModal;

// How the user ends the box: a click on one of its buttons, or a key.
struct Ending {
  // A button other than NoButton decides, and the key is then ignored; rows that name only a
  // button rely on these defaults.
  QMessageBox::StandardButton click = QMessageBox::NoButton;
  Qt::Key key = Qt::Key_unknown;
};

}  // namespace
}  // namespace pellora

// The macro specializes a Qt template and has to stand at global scope, so the namespace closes
// above it and opens again below.
Q_DECLARE_METATYPE(pellora::Ending)

namespace pellora {

// The real message box: the buttons each kind of question shows, the answer
// each of them gives, and what Escape and the close box give.
class QtPromptsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void eachWayOutGivesItsAnswer_data();
  void eachWayOutGivesItsAnswer();
  void closeBoxGivesTheSafeAnswer_data();
  void closeBoxGivesTheSafeAnswer();
};

namespace {

using Buttons = QList<QMessageBox::StandardButton>;

// Sorted by enum value, so that comparing with ButtonsFor does not depend on the order in which
// the box lists its buttons.
Buttons ShownButtons(QMessageBox& box) {
  Buttons shown;
  for (QAbstractButton* b : box.buttons()) shown << box.standardButton(b);
  std::sort(shown.begin(), shown.end());
  return shown;
}

Buttons Sorted(Buttons buttons) {
  std::sort(buttons.begin(), buttons.end());
  return buttons;
}

// The buttons each kind of question shows.
Buttons ButtonsFor(PromptButtons kind) {
  // kOk breaks out to the return below, which leaves no path without a value; its single button
  // needs no sorting.
  switch (kind) {
    case PromptButtons::kYesNo:
      return Sorted({QMessageBox::Yes, QMessageBox::No});
    case PromptButtons::kYesNoCancel:
      return Sorted({QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel});
    case PromptButtons::kSaveDiscardCancel:
      return Sorted({QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel});
    case PromptButtons::kOk:
      break;
  }
  return {QMessageBox::Ok};
}

void AddKinds() {
  QTest::addColumn<PromptButtons>("kind");
  QTest::addColumn<PromptAnswer>("answer");
}

}  // namespace

void QtPromptsTest::eachWayOutGivesItsAnswer_data() {
  AddKinds();
  QTest::addColumn<Ending>("ending");
  struct Row {
    const char* name;
    PromptButtons kind;
    Ending ending;
    PromptAnswer answer;
  };
  using K = PromptButtons;
  using A = PromptAnswer;
  const Row rows[] = {
      {"OK: OK", K::kOk, {QMessageBox::Ok}, A::kOk},
      {"OK: Escape", K::kOk, {QMessageBox::NoButton, Qt::Key_Escape}, A::kOk},
      {"Yes/No: Yes", K::kYesNo, {QMessageBox::Yes}, A::kYes},
      {"Yes/No: No", K::kYesNo, {QMessageBox::No}, A::kNo},
      {"Yes/No: Escape", K::kYesNo, {QMessageBox::NoButton, Qt::Key_Escape}, A::kNo},
      {"Yes/No/Cancel: Yes", K::kYesNoCancel, {QMessageBox::Yes}, A::kYes},
      {"Yes/No/Cancel: No", K::kYesNoCancel, {QMessageBox::No}, A::kNo},
      {"Yes/No/Cancel: Cancel", K::kYesNoCancel, {QMessageBox::Cancel}, A::kCancel},
      {"Yes/No/Cancel: Escape",
       K::kYesNoCancel,
       {QMessageBox::NoButton, Qt::Key_Escape},
       A::kCancel},
      {"Save/Discard/Cancel: Save", K::kSaveDiscardCancel, {QMessageBox::Save}, A::kSave},
      {"Save/Discard/Cancel: Discard", K::kSaveDiscardCancel, {QMessageBox::Discard}, A::kDiscard},
      {"Save/Discard/Cancel: Cancel", K::kSaveDiscardCancel, {QMessageBox::Cancel}, A::kCancel},
      {"Save/Discard/Cancel: Escape",
       K::kSaveDiscardCancel,
       {QMessageBox::NoButton, Qt::Key_Escape},
       A::kCancel},
      // Save is the default button.
      {"Save/Discard/Cancel: Enter",
       K::kSaveDiscardCancel,
       {QMessageBox::NoButton, Qt::Key_Return},
       A::kSave},
  };
  // The values must follow the order in which the columns were added: kind and answer from
  // AddKinds, then ending. Row itself declares them in another order.
  for (const Row& r : rows) QTest::newRow(r.name) << r.kind << r.answer << r.ending;
}

void QtPromptsTest::eachWayOutGivesItsAnswer() {
  QFETCH(PromptButtons, kind);
  QFETCH(PromptAnswer, answer);
  QFETCH(Ending, ending);
  QtPrompts prompts;
  Buttons shown;
  bool ended = false;
  WhenModal<QMessageBox>(this, [&](QMessageBox& box) {
    shown = ShownButtons(box);
    if (ending.click != QMessageBox::NoButton) {
      QAbstractButton* button = box.button(ending.click);
      // Leaves ended false, so the test fails after Ask; shown is already recorded and tells which
      // buttons were there.
      if (!button) return;
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      QTest::keyClick(&box, ending.key);
    }
    // Read while still inside the callback, so it proves that this click or key closed the box and
    // not something later.
    ended = !box.isVisible();
  });
  const PromptAnswer got =
      prompts.Ask({"Keep the changes?", "Pellora", kind, PromptIcon::kQuestion});
  // Compared first because a wrong set of buttons is the likeliest cause of a failure in the two
  // checks below.
  QCOMPARE(shown, ButtonsFor(kind));
  QVERIFY2(ended, "the box stayed open");
  QCOMPARE(got, answer);
}

// The expected answer is Cancel where the question offers it, else No, else the only answer there
// is.
void QtPromptsTest::closeBoxGivesTheSafeAnswer_data() {
  AddKinds();
  QTest::newRow("OK") << PromptButtons::kOk << PromptAnswer::kOk;
  QTest::newRow("Yes/No") << PromptButtons::kYesNo << PromptAnswer::kNo;
  QTest::newRow("Yes/No/Cancel") << PromptButtons::kYesNoCancel << PromptAnswer::kCancel;
  QTest::newRow("Save/Discard/Cancel")
      << PromptButtons::kSaveDiscardCancel << PromptAnswer::kCancel;
}

void QtPromptsTest::closeBoxGivesTheSafeAnswer() {
  QFETCH(PromptButtons, kind);
  QFETCH(PromptAnswer, answer);
  QtPrompts prompts;
  bool ended = false;
  WhenModal<QMessageBox>(this, [&](QMessageBox& box) {
    // What the window manager's close box sends.
    box.close();
    ended = !box.isVisible();
  });
  QCOMPARE(prompts.Ask({"Keep the changes?", "Pellora", kind, PromptIcon::kQuestion}), answer);
  QVERIFY2(ended, "the box stayed open");
}

}  // namespace pellora

// The Q_OBJECT class is defined in a .cpp file, so the moc file included below is what supplies
// its meta-object.
QTEST_MAIN(pellora::QtPromptsTest)
#include "qt_prompts_test.moc"
