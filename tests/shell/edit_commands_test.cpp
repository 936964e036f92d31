// The Edit menu's find and clipboard commands through their keys in a shown
// window: Find First and Find Next with the end-of-file question, Copy,
// Append, Cut, Delete, Paste (also into an empty viewer), Clear Clipboard,
// Find/Replace and Goto Selection; and a close that waits for Replace All.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>
#include <string>

#include "frame_fixture.h"
#include "panes/command_ids.h"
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
    f.view()->OpenReplaceDialog();
    CFindReplaceDlg* dlg = f.view()->ReplaceDialog();
    QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("findWhat")), QStringLiteral("old"));
    QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("replaceWith")),
                     QStringLiteral("new"));
    bool shownDuringRun = false;
    pump.once = [&] {
      f.frame.close();
      shownDuringRun = f.frame.isVisible();
    };
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("replaceAll")), Qt::LeftButton);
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
