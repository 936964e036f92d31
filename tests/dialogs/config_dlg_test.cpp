// The Configuration dialog run as its opener runs it, driven by real keys:
// what it shows, the tab order, what OK reads, and the first failing field.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "dialogs/config_dlg.h"
#include "support/modal_driver.h"
#include "support/scripted_prompts.h"

using namespace pellora;

namespace {

template <typename T>
T* Control(QWidget* dlg, const char* name) {
  T* control = dlg->findChild<T*>(QString::fromLatin1(name));
  // A misspelt name stops the whole run here with a message, rather than crashing later on a null
  // pointer. QVERIFY would not do, since it returns without a value.
  if (!control) qFatal("no control %s", name);
  return control;
}

QLineEdit* Edit(QWidget* dlg, const char* name) {
  return Control<QLineEdit>(dlg, name);
}

// Replaces the field's text as the user would: select all, then type.
void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  // With everything selected, the first typed character replaces the old text. An empty string
  // types nothing, so the selection has to be deleted by a key of its own.
  if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}

// A dialog filled as the frame fills it from settings of its own.
void Fill(CConfigDlg& dlg) {
  // okReadsEveryField changes every one of these values, so a field that OK fails to read shows up
  // as its old value.
  dlg.m_nTabSize = 4;
  dlg.m_bLineNumbers = true;
  dlg.m_fLeftMargin = 0.25f;
  dlg.m_bHeader = false;
  dlg.m_nMultiTask = 1;
  dlg.m_bAutoload = false;
  dlg.m_nLineWrapCol = 72;
}

}  // namespace

class ConfigDlgTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showsTheMembersInTabOrder();
  void okReadsEveryField();
  // Qt Test runs this slot first, then calls firstFailingField once for each row it adds.
  void firstFailingField_data();
  void firstFailingField();
  void takesDisplayValuesAndGivesThemBack();
};

void ConfigDlgTest::showsTheMembersInTabOrder() {
  test::ScriptedPrompts prompts;
  CConfigDlg dlg(nullptr, &prompts);
  Fill(dlg);
  QStringList shown, order;
  bool acted = false;
  // Set up before DoModal, which does not return until the dialog closes. The handler only gathers
  // results, and they are compared afterwards, because a failing QCOMPARE inside the lambda would
  // leave just the lambda. acted shows that the handler ran at all.
  test::WhenModal<CConfigDlg>(&dlg, [&](CConfigDlg& running) {
    acted = true;
    QWidget* w = &running;
    shown << Edit(w, "tabSize")->text() << Edit(w, "leftMargin")->text()
          << Edit(w, "lineWrapCol")->text();
    for (const char* box : {"lineNumbers", "header", "autoload", "multiTaskYes", "multiTaskNo"}) {
      shown << QString::number(Control<QAbstractButton>(w, box)->isChecked());
    }
    // "Yes" is no tab stop: Tab passes from the autoload box to "No".
    Edit(w, "tabSize")->setFocus();
    // The name is noted before each Tab, so seven rounds give the seven stops, starting with
    // tabSize.
    for (int i = 0; i < 7; ++i) {
      order << w->focusWidget()->objectName();
      QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    }
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QCOMPARE(dlg.DoModal(), CConfigDlg::kCancel);
  QVERIFY(acted);
  // The last five are the buttons in the order of the loop above: line numbers on, header and
  // autoload off, "Yes" off and "No" on.
  QCOMPARE(shown, (QStringList{"4", "0.25", "72", "1", "0", "0", "0", "1"}));
  QCOMPARE(order, (QStringList{"tabSize", "lineNumbers", "autoload", "multiTaskNo", "leftMargin",
                               "lineWrapCol", "header"}));
  QCOMPARE(dlg.m_nTabSize, std::int16_t{4});
}

void ConfigDlgTest::okReadsEveryField() {
  test::ScriptedPrompts prompts;
  CConfigDlg dlg(nullptr, &prompts);
  Fill(dlg);
  bool acted = false;
  test::WhenModal<CConfigDlg>(&dlg, [&](CConfigDlg& running) {
    acted = true;
    QWidget* w = &running;
    // Blanks around a number are accepted. 16, 8 and 200 are the upper limits named in the range
    // messages, so this also checks that the limits themselves pass.
    Type(Edit(w, "tabSize"), QStringLiteral(" 16 "));
    Type(Edit(w, "leftMargin"), QStringLiteral("8"));
    Type(Edit(w, "lineWrapCol"), QStringLiteral("200"));
    QTest::mouseClick(Control<QRadioButton>(w, "multiTaskYes"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(w, "autoload"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(w, "lineNumbers"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(w, "header"), Qt::LeftButton);
    // Return in a field acts as OK.
    QTest::keyClick(Edit(w, "lineWrapCol"), Qt::Key_Return);
  });
  QCOMPARE(dlg.DoModal(), CConfigDlg::kOk);
  QVERIFY(acted);
  // No message came up, so every field passed.
  QVERIFY(prompts.asked.empty());
  QCOMPARE(dlg.m_nTabSize, std::int16_t{16});
  QCOMPARE(dlg.m_fLeftMargin, 8.0f);
  QCOMPARE(dlg.m_nLineWrapCol, std::int16_t{200});
  QCOMPARE(dlg.m_nMultiTask, 0);
  QVERIFY(dlg.m_bAutoload && !dlg.m_bLineNumbers && dlg.m_bHeader);
}

void ConfigDlgTest::firstFailingField_data() {
  QTest::addColumn<QString>("tab");
  QTest::addColumn<QString>("margin");
  QTest::addColumn<QString>("wrap");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("field");
  // Two fields are wrong but one message is expected: checking stops at the first failure.
  QTest::newRow("tab size and wrap both out of range")
      << "17"
      << "0"
      << "201"
      << "Please enter an integer between 0 and 16."
      << "tabSize";
  QTest::newRow("empty tab size") << ""
                                  << "0"
                                  << "0"
                                  << "Please enter an integer."
                                  << "tabSize";
  // The message ends in two dots because the limit is written "8." and the sentence adds its own
  // full stop.
  QTest::newRow("margin above 8") << "3"
                                  << "8.01"
                                  << "0"
                                  << "Please enter a number between 0. and 8.."
                                  << "leftMargin";
  // The value of ".0" is within range, but the way it is written is refused, so the message is the
  // one for something that is no number.
  QTest::newRow("zero not written as one") << "3"
                                           << ".0"
                                           << "0"
                                           << "Please enter a number."
                                           << "leftMargin";
  // A margin of exactly 8 passes, so checking gets as far as the wrap column.
  QTest::newRow("wrap above 200") << "3"
                                  << "8"
                                  << "201"
                                  << "Please enter an integer between 0 and 200."
                                  << "lineWrapCol";
}

void ConfigDlgTest::firstFailingField() {
  QFETCH(QString, tab);
  QFETCH(QString, margin);
  QFETCH(QString, wrap);
  QFETCH(QString, message);
  QFETCH(QString, field);
  test::ScriptedPrompts prompts;
  CConfigDlg dlg(nullptr, &prompts);
  Fill(dlg);
  bool stayedOpen = false;
  QString focused;
  bool wholeTextSelected = false;
  bool acted = false;
  test::WhenModal<CConfigDlg>(&dlg, [&](CConfigDlg& running) {
    acted = true;
    QWidget* w = &running;
    Type(Edit(w, "tabSize"), tab);
    Type(Edit(w, "leftMargin"), margin);
    Type(Edit(w, "lineWrapCol"), wrap);
    QTest::mouseClick(Control<QCheckBox>(w, "header"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>(w, "multiTaskYes"), Qt::LeftButton);
    // Return is pressed in tabSize, so when a later field fails, the focus found there was moved
    // by the dialog.
    QTest::keyClick(Edit(w, "tabSize"), Qt::Key_Return);
    // Visibility, focus and selection are read before Escape closes the dialog. Without that
    // Escape, DoModal would not return.
    stayedOpen = w->isVisible();
    auto* edit = qobject_cast<QLineEdit*>(w->focusWidget());
    focused = edit ? edit->objectName() : QString();
    // For the empty tab size both texts are empty, so this holds there without any selection.
    wholeTextSelected = edit && edit->selectedText() == edit->text();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QCOMPARE(dlg.DoModal(), CConfigDlg::kCancel);
  QVERIFY(acted);
  // Compares the whole list, so a second message would fail the test too.
  QCOMPARE(prompts.Texts(), std::vector<std::string>{message.toStdString()});
  QCOMPARE(prompts.asked[0].icon, PromptIcon::kExclamation);
  QVERIFY(stayedOpen);
  QCOMPARE(focused, field);
  QVERIFY(wholeTextSelected);
  // The fields before the failing one hold their new values, those after it the old.
  QCOMPARE(dlg.m_bHeader, true);
  // The fields are read in the order header, tab size, margin, multitask, wrap. "Yes" was clicked,
  // but the member turns 0 only if the margin passed; a failure at the tab size or margin leaves
  // the 1 from Fill.
  QCOMPARE(dlg.m_nMultiTask, field == "tabSize" || field == "leftMargin" ? 1 : 0);
  if (field == "lineWrapCol") QCOMPARE(dlg.m_fLeftMargin, 8.0f);
  if (field != "tabSize") QCOMPARE(dlg.m_nTabSize, std::int16_t{3});
}

// "Yes" is radio 0; the 16-bit fields show a wider value as the nearest they
// hold; the font, which the dialog does not show, comes back as it went in.
void ConfigDlgTest::takesDisplayValuesAndGivesThemBack() {
  test::ScriptedPrompts prompts;
  CConfigDlg dlg(nullptr, &prompts);
  // 40000 and -40000 lie outside the 16-bit range on either side, so both ends of the clamping are
  // covered.
  const DisplaySettings given{.lineNumbers = true,
                              .tabSize = 40000,
                              .leftMargin = 0.5f,
                              .header = true,
                              .multitask = true,
                              .lineWrapCol = -40000,
                              .font = {.lfHeight = 15, .lfFaceName = "DejaVu Sans Mono"}};
  dlg.SetDisplay(given);
  QCOMPARE(dlg.m_nMultiTask, 0);
  QCOMPARE(dlg.m_nTabSize, std::int16_t{32767});
  QCOMPARE(dlg.m_nLineWrapCol, std::int16_t{-32768});
  QVERIFY(dlg.m_bLineNumbers && dlg.m_bHeader);
  // The second radio, "No", has to come back as multitask false.
  dlg.m_nMultiTask = 1;
  dlg.m_nTabSize = 3;
  dlg.m_nLineWrapCol = 66;
  dlg.m_bHeader = false;
  // Starting from a copy of given means that whatever is not changed below, such as the margin,
  // line numbers and font, must come back exactly as it went in.
  DisplaySettings expected = given;
  expected.multitask = expected.header = false;
  expected.tabSize = 3;
  expected.lineWrapCol = 66;
  QVERIFY(dlg.Display() == expected);
}

QTEST_MAIN(ConfigDlgTest)
#include "config_dlg_test.moc"
