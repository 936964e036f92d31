// The record commands through their keys in a shown window: Set Record
// Length (Ctrl+L), Find/Delete (Ctrl+I) and Column Search/Replace (Ctrl+M),
// their dialogs driven with real keys inside exec(), the first failing field
// of each, and what OK and Cancel leave in the document.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QtTest>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "dialog_fields.h"
#include "dialogs/column_dlg.h"
#include "dialogs/find_delete_dlg.h"
#include "dialogs/lrecl_dlg.h"
#include "frame_fixture.h"
#include "support/modal_driver.h"
#include "support/quiet_raise.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// A shown frame with a file open in the viewer, which has the focus.
class RecordFrame {
 public:
  explicit RecordFrame(const std::string& text, LineIndex top = 0) : frame(fx.MakeShown()) {
    frame.activateWindow();
    frame.DisplayFile(fx.dir.Write("records.txt", text), top, true);
    view()->setFocus();
  }
  CFileView* view() const { return frame.View(); }
  // A closed dialog may leave no window active: the keys need the frame's.
  void Key(Qt::Key key) {
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame)) qWarning("the frame is not active");
    view()->setFocus();
    QTest::keyClick(view(), key, Qt::ControlModifier);
  }
  std::vector<std::string> Lines() const {
    CFileBuf* doc = view()->Document();
    std::vector<std::string> lines;
    for (LineIndex i = 0; i < doc->GetLineCount(); ++i)
      lines.emplace_back(doc->GetLine(doc->GetLinePosition(i)));
    return lines;
  }
  QString Status() const { return frame.StatusMeter()->PaneText(0); }
  // Runs action on the dialog the next key opens.
  template <class Dialog>
  void OnDialog(std::function<void(Dialog&)> action) {
    test::WhenModal<Dialog>(&frame, std::move(action));
  }

  test::FrameFixture fx;
  CMainFrame& frame;
};

using test::Child;
using test::Click;
using test::Field;
using test::Type;

// Return in a line edit presses the dialog's default button, so this fills in the field and
// confirms the whole dialog.
void TypeAndEnter(QLineEdit* edit, const char* text) {
  Type(edit, QString::fromLatin1(text));
  QTest::keyClick(edit, Qt::Key_Return);
}

// The field has the focus with its whole text selected.
bool FocusedAndSelected(QWidget& dlg, QLineEdit* edit) {
  // A refused field is left like this so that the next key typed replaces the bad value.
  return dlg.focusWidget() == edit && edit->selectedText() == edit->text();
}

using Lines = std::vector<std::string>;

}  // namespace

class RecordCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::DropRaiseWarnings(); }
  void setRecordLengthOffersTheTopLineAndPadsOrCuts();
  void setRecordLengthRefusesOutOfRangeAndCancelChangesNothing();
  void setRecordLengthNeedsATextDocument();
  void findDeleteOpensOnDeleteMatchesAndDeletesTheChosenRecords();
  void findDeleteStopsAtTheStartColumn_data();
  void findDeleteStopsAtTheStartColumn();
  void findDeleteRefusesABadPatternAndStartsLiteral();
  void columnReplaceStartingAtTakesOneMoreThanTheColumns();
  void columnReplaceRefusesAnEndBeforeTheStart();
  void setRecordLengthBeyondTheMemoryIsToldAndChangesNothing();
};

void RecordCommandsTest::setRecordLengthOffersTheTopLineAndPadsOrCuts() {
  // The top line is 1, the "xy" record, so its length is the one to be offered.
  RecordFrame f("abcdef\nxy\nlonger line\n", 1);
  QString offered;
  bool opened = false;
  // The flag proves that the callback ran; without it, a dialog that never opened would go
  // unnoticed here.
  f.OnDialog<CLreclDlg>([&](CLreclDlg& dlg) {
    opened = true;
    offered = Field(dlg, "recordLength")->text();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("LRECL Parameters"));
    TypeAndEnter(Field(dlg, "recordLength"), "4");
  });
  f.Key(Qt::Key_L);
  QVERIFY(opened);
  QCOMPARE(offered, QStringLiteral("3"));  // "xy" and the blank its line end became
  // Length 4 cuts "abcdef" to "abcd" and "longer line" to "long", and pads "xy" to four characters
  // with blanks.
  QCOMPARE(f.Lines(), (Lines{"abcd", "xy  ", "long"}));
  // The same record stays at the top, now in its new form.
  QCOMPARE(f.view()->GetTopLine(), 1);
  QCOMPARE(f.view()->VisibleLines().front(), std::string("xy  "));
  QVERIFY(f.view()->Document()->IsModified());
  QVERIFY(f.frame.windowTitle().endsWith(QLatin1Char('*')));
  QVERIFY(f.fx.prompts.asked.empty());
}

void RecordCommandsTest::setRecordLengthRefusesOutOfRangeAndCancelChangesNothing() {
  RecordFrame f("abcdef\nxy\n");
  std::vector<bool> selectedWhole;
  bool opened = false;
  f.OnDialog<CLreclDlg>([&](CLreclDlg& dlg) {
    opened = true;
    QLineEdit* edit = Field(dlg, "recordLength");
    // The first two lie just outside 1 to 4096; the last two are not integers and get the other
    // message.
    for (const char* text : {"0", "4097", "", "12a"}) {
      TypeAndEnter(edit, text);
      QVERIFY(dlg.isVisible());
      selectedWhole.push_back(FocusedAndSelected(dlg, edit));
    }
    // Every value was refused and the dialog is still open, so Escape has to close it before the
    // key press can return.
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  f.Key(Qt::Key_L);
  QCOMPARE(f.fx.prompts.Texts(),
           (std::vector<std::string>{"Please enter an integer between 1 and 4096.",
                                     "Please enter an integer between 1 and 4096.",
                                     "Please enter an integer.", "Please enter an integer."}));
  QCOMPARE(selectedWhole, (std::vector<bool>{true, true, true, true}));
  // The blanks at the end come from loading the file, not from the command.
  QCOMPARE(f.Lines(), (Lines{"abcdef ", "xy "}));
  QVERIFY(!f.view()->Document()->IsModified());
  QVERIFY(!f.frame.windowTitle().endsWith(QLatin1Char('*')));
}

void RecordCommandsTest::setRecordLengthNeedsATextDocument() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  QVERIFY(!frame.QueryCommand(ID_SET_RECORD_LENGTH).enabled);
  // The length is passed because the text holds a NUL byte, at which a plain literal would end.
  // These control bytes make the document binary, and the command stays disabled for it.
  frame.DisplayFile(fx.dir.Write("a.bin", std::string("ab\0cd\1\2", 7)), 0, true);
  QVERIFY(!frame.QueryCommand(ID_SET_RECORD_LENGTH).enabled);
  frame.DisplayFile(fx.dir.Write("a.txt", "one\n"), 0, true);
  QVERIFY(frame.QueryCommand(ID_SET_RECORD_LENGTH).enabled);
}

void RecordCommandsTest::findDeleteOpensOnDeleteMatchesAndDeletesTheChosenRecords() {
  RecordFrame f("keep abc\ndrop\nABC too\nab c\n");
  bool deleteMatchesAtOpening = false;
  f.OnDialog<CFindDeleteDlg>([&](CFindDeleteDlg& dlg) {
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Find / Delete Records"));
    deleteMatchesAtOpening = Child<QRadioButton>(dlg, "deleteMatches")->isChecked();
    Click(Child<QRadioButton>(dlg, "deleteNoMatches"));
    Type(Child<QLineEdit>(dlg, "matchWhat"), "abc");
    TypeAndEnter(Child<QLineEdit>(dlg, "startingAt"), "0");
  });
  f.Key(Qt::Key_I);
  QVERIFY(deleteMatchesAtOpening);
  // Without Match Case "ABC too" holds the text as well.
  QCOMPARE(f.Lines(), (Lines{"keep abc ", "ABC too "}));
  QCOMPARE(f.Status(), QStringLiteral("2 records deleted"));
  QCOMPARE(f.view()->GetTopLine(), 0);
  QVERIFY(f.fx.prompts.asked.empty());

  // Next time the dialog opens on "Delete Matches" again; with Match Case
  // and column 1 only "ABC too" goes.
  deleteMatchesAtOpening = false;
  f.OnDialog<CFindDeleteDlg>([&](CFindDeleteDlg& dlg) {
    deleteMatchesAtOpening = Child<QRadioButton>(dlg, "deleteMatches")->isChecked();
    Click(Child<QCheckBox>(dlg, "matchCase"));
    Type(Child<QLineEdit>(dlg, "matchWhat"), "ABC");
    TypeAndEnter(Child<QLineEdit>(dlg, "startingAt"), "1");
  });
  f.Key(Qt::Key_I);
  QVERIFY(deleteMatchesAtOpening);
  QCOMPARE(f.Lines(), (Lines{"keep abc "}));
  QCOMPARE(f.Status(), QStringLiteral("1 record deleted"));
}

void RecordCommandsTest::findDeleteStopsAtTheStartColumn_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("message");
  QTest::newRow("4096") << "4096"
                        << "Please enter an integer between 0 and 4095.";
  // A minus sign is not reported as out of range but as no integer at all, so the message differs
  // from that for 4096.
  QTest::newRow("-1 does not fit 16 bits unsigned") << "-1"
                                                    << "Please enter an integer.";
  QTest::newRow("empty") << ""
                         << "Please enter an integer.";
}

void RecordCommandsTest::findDeleteStopsAtTheStartColumn() {
  QFETCH(QString, start);
  QFETCH(QString, message);
  RecordFrame f("one\ntwo\n");
  bool failed = false;
  f.OnDialog<CFindDeleteDlg>([&](CFindDeleteDlg& dlg) {
    Type(Child<QLineEdit>(dlg, "matchWhat"), "one");
    Click(Child<QCheckBox>(dlg, "wholeWord"));
    // Ticked on screen, yet its member is still false below: the values are taken over in a fixed
    // order, and the refused column stops this before Match Case is reached.
    Click(Child<QCheckBox>(dlg, "matchCase"));
    QLineEdit* startAt = Child<QLineEdit>(dlg, "startingAt");
    TypeAndEnter(startAt, start.toLatin1().constData());
    failed = dlg.isVisible() && FocusedAndSelected(dlg, startAt);
    // Exchanged before the failing field: text, Whole Word, the radio; Match Case comes after.
    QCOMPARE(dlg.m_strMatch, std::string("one"));
    QVERIFY(dlg.m_bWholeWord);
    QVERIFY(!dlg.m_bMatchCase);
    // Leaves the refused dialog without confirming, so the document must be untouched afterwards.
    QTest::keyClick(startAt, Qt::Key_Escape);
  });
  f.Key(Qt::Key_I);
  QVERIFY(failed);
  QCOMPARE(f.fx.prompts.Texts(), std::vector<std::string>{message.toStdString()});
  QCOMPARE(f.Lines(), (Lines{"one ", "two "}));
  QVERIFY(!f.view()->Document()->IsModified());
}

// Regular Expression starts off whatever the options bar says; set, OK
// refuses a pattern the engines do not take, as it refuses a bad column, and
// the records stay. Cleared again, the same text deletes as a literal one.
void RecordCommandsTest::findDeleteRefusesABadPatternAndStartsLiteral() {
  RecordFrame f("x a(b\ntwo\n");
  f.frame.SetOptionCheck(IDC_REGEXP, true);
  bool offAtOpening = false, refused = false;
  f.OnDialog<CFindDeleteDlg>([&](CFindDeleteDlg& dlg) {
    QCheckBox* regExp = Child<QCheckBox>(dlg, "regExp");
    QCOMPARE(regExp->text(), QStringLiteral("Regular E&xpression"));
    offAtOpening = !regExp->isChecked();
    Click(regExp);
    QLineEdit* match = Child<QLineEdit>(dlg, "matchWhat");
    Type(match, "a(b");
    QTest::keyClick(match, Qt::Key_Return);
    refused = dlg.isVisible() && FocusedAndSelected(dlg, match) && dlg.m_bRegExp;
    Click(regExp);
    QTest::keyClick(match, Qt::Key_Return);
  });
  f.Key(Qt::Key_I);
  QVERIFY(offAtOpening);
  QVERIFY(refused);
  QCOMPARE(f.fx.prompts.Texts(),
           std::vector<std::string>{"bad regular expression at 3: missing closing parenthesis"});
  QCOMPARE(f.Lines(), (Lines{"two "}));
  QCOMPARE(f.Status(), QStringLiteral("1 record deleted"));
}

void RecordCommandsTest::columnReplaceStartingAtTakesOneMoreThanTheColumns() {
  RecordFrame f("aXcdef\nbbbbbb\nXyz\n");
  bool startRefused = false;
  f.OnDialog<CColumnDlg>([&](CColumnDlg& dlg) {
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Column Search/Replace"));
    Type(Child<QLineEdit>(dlg, "matchWhat"), "X");
    Type(Child<QLineEdit>(dlg, "with"), "zz");
    Type(Child<QLineEdit>(dlg, "end"), "4096");
    Type(Child<QLineEdit>(dlg, "startingAt"), "4096");
    QLineEdit* startThru = Child<QLineEdit>(dlg, "startThru");
    TypeAndEnter(startThru, "4096");
    startRefused = dlg.isVisible() && FocusedAndSelected(dlg, startThru);
    QCOMPARE(dlg.m_strMatch, std::string("X"));
    QCOMPARE(dlg.m_strWith, std::string("zz"));
    // End is refused next, "Starting at" 4096 is not; then the columns 2 to 3.
    Type(startThru, "2");
    TypeAndEnter(Child<QLineEdit>(dlg, "end"), "3");
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.m_nMatchCol, std::uint16_t{4096});
  });
  f.Key(Qt::Key_M);
  QVERIFY(startRefused);
  QCOMPARE(f.fx.prompts.Texts(),
           std::vector<std::string>{"Please enter an integer between 0 and 4095."});
  // No record holds X at column 4096: nothing changes.
  QCOMPARE(f.Lines(), (Lines{"aXcdef ", "bbbbbb ", "Xyz "}));
  QCOMPARE(f.Status(), QStringLiteral("0 records changed"));

  f.OnDialog<CColumnDlg>([&](CColumnDlg& dlg) {
    Type(Child<QLineEdit>(dlg, "matchWhat"), "X");
    Type(Child<QLineEdit>(dlg, "with"), "zz");
    Type(Child<QLineEdit>(dlg, "startThru"), "2");
    Type(Child<QLineEdit>(dlg, "end"), "3");
    TypeAndEnter(Child<QLineEdit>(dlg, "startingAt"), "0");
  });
  f.Key(Qt::Key_M);
  QCOMPARE(f.Lines(), (Lines{"azzdef ", "bbbbbb ", "Xzz "}));
  QCOMPARE(f.Status(), QStringLiteral("2 records changed"));
  QVERIFY(f.view()->Document()->IsModified());
}

// End may stand just before Start (the text goes in there); further back it
// is refused like a number out of range, and the records stay.
void RecordCommandsTest::columnReplaceRefusesAnEndBeforeTheStart() {
  RecordFrame f("abcdefghijklmnopqrstuvwxyz\n");
  bool endRefused = false;
  f.OnDialog<CColumnDlg>([&](CColumnDlg& dlg) {
    Type(Child<QLineEdit>(dlg, "with"), "XY");
    Type(Child<QLineEdit>(dlg, "startThru"), "20");
    QLineEdit* end = Child<QLineEdit>(dlg, "end");
    TypeAndEnter(end, "3");
    endRefused = dlg.isVisible() && FocusedAndSelected(dlg, end);
    TypeAndEnter(end, "18");
    TypeAndEnter(end, "19");
    QVERIFY(!dlg.isVisible());
  });
  f.Key(Qt::Key_M);
  QVERIFY(endRefused);
  QCOMPARE(f.fx.prompts.Texts(),
           (std::vector<std::string>{"Please enter an integer between 19 and 4095.",
                                     "Please enter an integer between 19 and 4095."}));
  QCOMPARE(f.Lines(), (Lines{"abcdefghijklmnopqrsXYtuvwxyz "}));
}

// Lengthening every record takes new memory: more than may be had is told
// before a record changes.
void RecordCommandsTest::setRecordLengthBeyondTheMemoryIsToldAndChangesNothing() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "rec " + std::to_string(i) + "\n";
  RecordFrame f(text);
  f.view()->Document()->SetMemoryLimit(1 << 20);
  f.OnDialog<CLreclDlg>([&](CLreclDlg& dlg) { TypeAndEnter(Field(dlg, "recordLength"), "4000"); });
  f.Key(Qt::Key_L);
  QCOMPARE(f.fx.prompts.Texts(), std::vector<std::string>{"Insufficient Global Memory Available"});
  QCOMPARE(f.Lines().back(), std::string("rec 1999 "));
  QVERIFY(!f.view()->Document()->IsModified());
}

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(RecordCommandsTest)
#include "record_commands_test.moc"
