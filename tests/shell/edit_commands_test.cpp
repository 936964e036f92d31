// The Edit menu's find and clipboard commands through their keys in a shown
// window: Find First and Find Next with the end-of-file question, Copy,
// Append, Cut, Delete, Paste (also into an empty viewer), Clear Clipboard,
// Find/Replace and Goto Selection; and a close that waits for Replace All.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"
#include "support/hooked_pump.h"
#include "support/quiet_raise.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

std::string Numbered(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// A shown frame with a file open in the viewer, which has the focus.
class EditFrame {
 public:
  explicit EditFrame(const std::string& text) : frame(fx.MakeShown()) {
    frame.activateWindow();
    if (!text.empty()) frame.DisplayFile(fx.dir.Write("doc.txt", text), 0, true);
    view()->setFocus();
  }
  CFileView* view() const { return frame.View(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(view(), key, mods); }
  void SetSearch(const char* text) {
    frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->setEditText(QString::fromLatin1(text));
  }
  // Selects the line on the given row with a click.
  void ClickRow(int row) {
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      QPoint(5, row * view()->RowHeight() + 3));
  }
  std::string Line(LineIndex i) const {
    CFileBuf* doc = view()->Document();
    return std::string(doc->GetLine(doc->GetLinePosition(i)));
  }
  static QString Desktop() { return QGuiApplication::clipboard()->text(); }
  // The Find/Replace dialog, open with a find and a replace text typed.
  CFindReplaceDlg* ReplaceDialog(const std::string& find, const std::string& repl) {
    view()->OpenReplaceDialog();
    CFindReplaceDlg* dlg = view()->ReplaceDialog();
    QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("findWhat")),
                     QString::fromStdString(find));
    QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("replaceWith")),
                     QString::fromStdString(repl));
    return dlg;
  }
  static void Press(CFindReplaceDlg* dlg, const char* button) {
    QTest::mouseClick(dlg->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  }
  QString Status() const { return frame.StatusMeter()->PaneText(0); }

  test::FrameFixture fx;
  CMainFrame& frame;
};

}  // namespace

class EditCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::DropRaiseWarnings(); }

  void findKeysAndTheEndOfFileQuestion() {
    EditFrame f("zero\nabc one\ntwo\nabc three\n");
    f.SetSearch("abc");
    f.Key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(f.view()->GetTopLine(), 1);
    QCOMPARE(*f.view()->GetMarkText(), std::string("abc"));
    f.Key(Qt::Key_F3);
    QCOMPARE(f.view()->GetTopLine(), 3);
    // No: the position stays at the end, so the next Find Next asks again.
    f.Key(Qt::Key_F3);
    f.Key(Qt::Key_F3);
    QCOMPARE(f.fx.prompts.asked.size(), std::size_t{2});
    const Prompt& asked = f.fx.prompts.asked.front();
    QCOMPARE(asked.text, std::string("Search from Top of File?"));
    QCOMPARE(asked.caption, std::string("End of File Reached"));
    QVERIFY(asked.buttons == PromptButtons::kYesNo);
    QVERIFY(asked.icon == PromptIcon::kExclamation);
    QCOMPARE(f.view()->GetTopLine(), 3);
    // Yes: Find First from the top.
    f.fx.prompts.answers.push_back(PromptAnswer::kYes);
    f.Key(Qt::Key_F3);
    QCOMPARE(f.view()->GetTopLine(), 1);
    QCOMPARE(f.fx.beep.count, 0);
    // Check Case is read at each find; a miss of Find First beeps.
    f.frame.OptionBar()->Check(IDC_CHECK_CASE)->setChecked(true);
    f.SetSearch("ABC");
    f.Key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(f.fx.beep.count, 1);
    QCOMPARE(f.frame.StatusMeter()->Percent(), 0);
    // An empty search text does nothing.
    f.SetSearch("");
    f.Key(Qt::Key_F3);
    QCOMPARE(f.fx.prompts.asked.size(), std::size_t{3});
    QCOMPARE(f.fx.beep.count, 1);
    QCOMPARE(f.frame.StatusMeter()->Percent(), 0);
  }

  void clipboardKeys() {
    EditFrame f(Numbered(10));
    f.ClickRow(2);
    f.Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(EditFrame::Desktop(), QStringLiteral("line 2 \n"));
    // Append reads what another program put there.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\n"));
    f.ClickRow(3);
    f.Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(EditFrame::Desktop(), QStringLiteral("x\nline 3 \n"));
    QCOMPARE(f.fx.clipboard.GetText(),
             std::optional<std::string>(std::string("x\r\nline 3 \r\n\0", 13)));
    f.ClickRow(5);
    f.Key(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(EditFrame::Desktop(), QStringLiteral("line 5 \n"));
    QCOMPARE(f.view()->GetLineCount(), 9);
    QCOMPARE(f.Line(5), std::string("line 6 "));
    QCOMPARE(f.view()->GetTopLine(), 4);  // the line before the cut
    f.Key(Qt::Key_Home);
    f.ClickRow(0);
    f.Key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.view()->GetLineCount(), 8);
    QCOMPARE(f.Line(0), std::string("line 1 "));
    // Paste goes after the selection's line; the cut line comes back.
    f.ClickRow(3);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.view()->GetLineCount(), 9);
    QCOMPARE(f.Line(4), std::string("line 5 "));
    f.Key(Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!f.fx.clipboard.HasText());
  }

  void gotoSelectionAndFindReplaceKeys() {
    EditFrame f(Numbered(200));
    f.ClickRow(4);
    f.Key(Qt::Key_PageDown);
    f.Key(Qt::Key_PageDown);
    QVERIFY(f.view()->GetTopLine() > 4);
    f.Key(Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(f.view()->GetTopLine(), 4);
    f.Key(Qt::Key_F, Qt::ControlModifier);
    CFindReplaceDlg* dlg = f.view()->ReplaceDialog();
    QVERIFY(dlg && dlg->isVisible());
    f.view()->activateWindow();
    f.Key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.view()->ReplaceDialog(), dlg);
  }

  void pasteIntoAnEmptyViewerNamesItClipbrd() {
    EditFrame f("");
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\n"));
    f.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.view()->GetName(), std::string("Clipbrd"));
    QCOMPARE(f.frame.CurrentFile(), std::string("Clipbrd"));
    QCOMPARE(f.Line(0), std::string("one"));
    QCOMPARE(f.Line(1), std::string("two"));
    QCOMPARE(f.frame.StatusMeter()->PaneText(1), QStringLiteral("Clipbrd[1/2]"));
    // Text that is in no file yet counts as unsaved.
    QVERIFY(f.frame.windowTitle().endsWith(QStringLiteral(" - Clipbrd*")));
  }

  // A pass from the top begins at the first line, whatever the find position
  // was when the run began; the count goes to the status bar.
  void replaceAllPassFromTheTopCoversTheFirstLine() {
    EditFrame f("foo one\nfoo two\nfoo three\n");
    CFindReplaceDlg* dlg = f.ReplaceDialog("foo", "bar");
    EditFrame::Press(dlg, "findNext");  // the find position is now line 1
    QCOMPARE(f.view()->GetFindLine(), 1);
    f.fx.prompts.answers = {PromptAnswer::kYes};
    EditFrame::Press(dlg, "replaceAll");
    QCOMPARE(f.Line(0), std::string("bar one "));
    QCOMPARE(f.Line(2), std::string("bar three "));
    QCOMPARE(f.fx.prompts.Texts(),
             std::vector<std::string>{
                 "Reached End of File  - there are more strings to change\nMake another Pass?"});
    QCOMPARE(f.Status(), QStringLiteral("3 replacements"));
    QCOMPARE(f.fx.beep.count, 1);
  }

  // Lines a replacement would make too long stay and are told of; a pass
  // over every line that changed nothing offers no further pass.
  void replaceAllTellsOfLinesLeftTooLong() {
    const std::string longLine = std::string(4000, 'x') + " foo\n";
    EditFrame f("foo a\n" + longLine + longLine);
    CFindReplaceDlg* dlg = f.ReplaceDialog("foo", std::string(100, 'r'));
    f.fx.prompts.answers = {PromptAnswer::kYes, PromptAnswer::kYes, PromptAnswer::kYes};
    EditFrame::Press(dlg, "replaceAll");
    QCOMPARE(f.Line(0), std::string(100, 'r') + " a ");
    QCOMPARE(f.Line(2), longLine.substr(0, longLine.size() - 1) + " ");
    QCOMPARE(f.fx.prompts.Texts(),
             (std::vector<std::string>{
                 "Reached End of File  - there are more strings to change\nMake another Pass?",
                 "2 lines were left as they were: the replacement would make them longer than "
                 "4,095 bytes."}));
    QCOMPARE(f.Status(), QStringLiteral("1 replacement"));
    QCOMPARE(f.fx.beep.count, 1);
  }

  // A line longer than a read piece is held as pieces: a hit across their
  // split is found, marked in the piece it begins in, and replaced.
  void findAndReplaceAcrossTheSplitOfALongLine() {
    EditFrame f(std::string(4090, 'a') + "NEEDLE\nnext\n");
    f.SetSearch("needle");
    f.Key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(f.fx.beep.count, 0);
    QCOMPARE(f.view()->GetFindLine(), 0);
    QVERIFY(f.view()->GetMarkText());
    QVERIFY(f.view()->GetMarkRight() > f.view()->GetMarkLeft());
    CFindReplaceDlg* dlg = f.ReplaceDialog("needle", "X");
    EditFrame::Press(dlg, "replace");
    QCOMPARE(f.fx.beep.count, 0);
    QCOMPARE(f.Line(0), std::string(4090, 'a') + "X");
    QCOMPARE(f.Line(1), std::string(" "));
  }

  // The window is never destroyed under a Replace All: a close asked for
  // while it runs is held, and done when it ends.
  void closeWaitsForReplaceAll() {
    test::HookedPump pump;
    EditFrame f("");
    Services services = f.frame.GetServices();
    services.pump = &pump;
    f.frame.SetServices(services);
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "old\n";
    f.frame.DisplayFile(f.fx.dir.Write("big.txt", text), 0, true);
    QVERIFY(f.frame.MultitaskOn());
    CFindReplaceDlg* dlg = f.ReplaceDialog("old", "new");
    bool shownDuringRun = false;
    pump.once = [&] {
      f.frame.close();
      shownDuringRun = f.frame.isVisible();
    };
    EditFrame::Press(dlg, "replaceAll");
    QVERIFY(shownDuringRun);
    QCOMPARE(f.Line(19999), std::string("new "));
    QCOMPARE(f.fx.beep.count, 1);
    // The held close runs now, and asks first about the replacements.
    f.fx.prompts.answers = {PromptAnswer::kDiscard};
    QTRY_VERIFY(!f.frame.isVisible());
    QCOMPARE(f.fx.prompts.asked.back().buttons, PromptButtons::kSaveDiscardCancel);
  }
};

QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
