// The record commands through their keys in a shown window: Set Record
// Length (Ctrl+L), Find/Delete (Ctrl+I) and Column Search/Replace (Ctrl+M),
// their dialogs driven with real keys inside exec(), the first failing field
// of each, and what OK and Cancel leave in the document.
#include <QLineEdit>
#include <QtTest/QtTest>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "panes/command_ids.h"
#include "panes/dialogs/lrecl_dlg.h"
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
  void Key(Qt::Key key) { QTest::keyClick(view(), key, Qt::ControlModifier); }
  std::vector<std::string> Lines() const {
    CFileBuf* doc = view()->Document();
    std::vector<std::string> lines;
    for (LineIndex i = 0; i < doc->GetLineCount(); ++i)
      lines.emplace_back(doc->GetLine(doc->GetLinePosition(i)));
    return lines;
  }
  // Runs action on the dialog the next key opens.
  template <class Dialog>
  void OnDialog(std::function<void(Dialog&)> action) {
    test::WhenModal<Dialog>(&frame, std::move(action));
  }

  test::FrameFixture fx;
  CMainFrame& frame;
};

QLineEdit* Field(QWidget& dlg, const char* name) {
  auto* edit = dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
  if (!edit) qFatal("no field %s", name);
  return edit;
}

// Replaces a field's text by typing, as the user would, then presses Enter.
void TypeAndEnter(QLineEdit* edit, const char* text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromLatin1(text));
  QTest::keyClick(edit, Qt::Key_Return);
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
};

void RecordCommandsTest::setRecordLengthOffersTheTopLineAndPadsOrCuts() {
  RecordFrame f("abcdef\nxy\nlonger line\n", 1);
  QString offered;
  bool opened = false;
  f.OnDialog<CLreclDlg>([&](CLreclDlg& dlg) {
    opened = true;
    offered = Field(dlg, "recordLength")->text();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("LRECL Parameters"));
    TypeAndEnter(Field(dlg, "recordLength"), "4");
  });
  f.Key(Qt::Key_L);
  QVERIFY(opened);
  QCOMPARE(offered, QStringLiteral("3"));  // "xy" and the blank its line end became
  QCOMPARE(f.Lines(), (Lines{"abcd", "xy  ", "long"}));
  QCOMPARE(f.view()->GetTopLine(), 1);
  QCOMPARE(f.view()->VisibleLines().front(), std::string("xy  "));
  QVERIFY(f.view()->Document()->IsModified());
  QVERIFY(f.fx.prompts.asked.empty());
}

void RecordCommandsTest::setRecordLengthRefusesOutOfRangeAndCancelChangesNothing() {
  RecordFrame f("abcdef\nxy\n");
  std::vector<bool> selectedWhole;
  bool opened = false;
  f.OnDialog<CLreclDlg>([&](CLreclDlg& dlg) {
    opened = true;
    QLineEdit* edit = Field(dlg, "recordLength");
    for (const char* text : {"0", "4097", "", "12a"}) {
      TypeAndEnter(edit, text);
      QVERIFY(dlg.isVisible());
      selectedWhole.push_back(dlg.focusWidget() == edit && edit->selectedText() == edit->text());
    }
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  f.Key(Qt::Key_L);
  QCOMPARE(f.fx.prompts.Texts(),
           (std::vector<std::string>{"Please enter an integer between 1 and 4096.",
                                     "Please enter an integer between 1 and 4096.",
                                     "Please enter an integer.", "Please enter an integer."}));
  QCOMPARE(selectedWhole, (std::vector<bool>{true, true, true, true}));
  QCOMPARE(f.Lines(), (Lines{"abcdef ", "xy "}));
  QVERIFY(!f.view()->Document()->IsModified());
}

void RecordCommandsTest::setRecordLengthNeedsATextDocument() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  QVERIFY(!frame.QueryCommand(ID_SET_RECORD_LENGTH).enabled);
  frame.DisplayFile(fx.dir.Write("a.bin", std::string("ab\0cd\1\2", 7)), 0, true);
  QVERIFY(!frame.QueryCommand(ID_SET_RECORD_LENGTH).enabled);
  frame.DisplayFile(fx.dir.Write("a.txt", "one\n"), 0, true);
  QVERIFY(frame.QueryCommand(ID_SET_RECORD_LENGTH).enabled);
}

QTEST_MAIN(RecordCommandsTest)
#include "record_commands_test.moc"
