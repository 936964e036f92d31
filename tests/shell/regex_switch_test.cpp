// The Regular Expression switch through the window: the options bar's box
// clicked and kept in the settings file, what a search and a find take from
// it, a refused pattern that starts nothing whichever key asked, and the
// Find/Replace dialog that opens with the bar's switch.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "dialogs/find_replace_dlg.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"
#include "support/quiet_raise.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;
using pellora::test::PressInFrame;

namespace {

const std::string kRefused = "bad regular expression at 7: missing closing parenthesis";

// On the box's mark, as a user clicks it.
void Tick(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A shown frame with root/doc.txt open, whose second line holds the
// literal text "foo(bar", which is no valid pattern.
struct PatternFrame {
  PatternFrame() : root(fx.dir.File("root")) {
    std::filesystem::create_directories(root);
    doc = fx.dir.Write("root/doc.txt", "one\nfoo(bar\nthree\n");
    fx.MakeShown();
    frame().DisplayFile(doc, 0, true);
    test::FillOptions(frame(), QStringLiteral("foo(bar"), QString::fromStdString(root),
                      QStringLiteral(".txt"));
  }
  CMainFrame& frame() { return *fx.frame; }
  QCheckBox* RegExpBox() { return frame().OptionBar()->Check(IDC_REGEXP); }
  QString Status() { return frame().StatusMeter()->PaneText(0); }
  // A command asked for as the user does: Enter in the search text, or a key.
  void Ask(const QString& how) {
    if (how == QLatin1String("Enter")) {
      frame().OptionBar()->Combo(IDC_SEARCH_TEXT)->setFocus();
      PressInFrame(frame(), Qt::Key_Return);
      return;
    }
    const bool shift = how.startsWith(QLatin1String("Shift+"));
    const Qt::Key key = how.endsWith(QLatin1String("F9")) ? Qt::Key_F9 : Qt::Key_F3;
    frame().View()->setFocus();
    PressInFrame(frame(), key, shift ? Qt::ShiftModifier : Qt::NoModifier);
  }

  test::FrameFixture fx;
  std::string root, doc;
};

}  // namespace

class RegexSwitchTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::DropRaiseWarnings(); }
  void boxIsClickedAndKeptAsRegExp();
  void searchAndFindTakeTheSwitch();
  void aRefusedPatternStartsNothing_data();
  void aRefusedPatternStartsNothing();
  void replaceDialogOpensWithTheBarsSwitch();
  void aPatternGivenUpOnAsksForNoOtherPass();
};

void RegexSwitchTest::boxIsClickedAndKeptAsRegExp() {
  test::FrameFixture fx;
  for (const bool on : {true, false}) {
    CMainFrame& frame = fx.MakeShown();
    QCheckBox* box = frame.OptionBar()->Check(IDC_REGEXP);
    QCOMPARE(box->text(), QStringLiteral("Regular E&xpression"));
    QCOMPARE(box->isChecked(), !on);  // a first start has it off
    Tick(box);
    QCOMPARE(frame.IsOptionChecked(IDC_REGEXP), on);
    QVERIFY(frame.OptionMatch().regex == on);
    frame.close();
    QCOMPARE(fx.Ini().GetString("Settings", "RegExp", "", 9), std::string(on ? "1" : "0"));
    fx.frame.reset();
  }
}

// A pattern the engines take starts the search and the find, with nothing
// asked; the search's match, which the engine, Show First Hit and the tips
// all take, is a regular expression.
void RegexSwitchTest::searchAndFindTakeTheSwitch() {
  PatternFrame f;
  f.frame().OptionBar()->Combo(IDC_SEARCH_TEXT)->setEditText(QStringLiteral("fo+\\(b"));
  Tick(f.RegExpBox());
  f.Ask(QStringLiteral("Shift+F9"));
  QVERIFY(f.frame().LastSearch());
  QVERIFY(f.frame().LastSearch()->regex);
  QCOMPARE(f.frame().LastSearch()->text, std::string("fo+\\(b"));
  f.Ask(QStringLiteral("Shift+F3"));
  QVERIFY(f.fx.prompts.asked.empty());
  Tick(f.RegExpBox());
  f.Ask(QStringLiteral("F9"));
  QVERIFY(!f.frame().LastSearch()->regex);
}

void RegexSwitchTest::aRefusedPatternStartsNothing_data() {
  QTest::addColumn<QString>("how");
  for (const char* how : {"Enter", "F9", "Shift+F9", "Shift+F3", "F3"}) {
    QTest::newRow(how) << QString::fromLatin1(how);
  }
}

// Told before any file is read or any line found: the last results, the
// status line and the viewer stay as they were. Off, the same text is a
// literal one, searched and found as it always was.
void RegexSwitchTest::aRefusedPatternStartsNothing() {
  QFETCH(QString, how);
  PatternFrame f;
  CListBox* results = f.frame().ResultList()->GetListBox();
  results->AddString("kept");
  const QString status = f.Status();
  Tick(f.RegExpBox());
  f.Ask(how);
  QCOMPARE(f.fx.prompts.Texts(), std::vector<std::string>{kRefused});
  QVERIFY(f.fx.prompts.asked.front().icon == PromptIcon::kExclamation);
  QCOMPARE(test::ListTexts(f.frame().ResultList()), std::vector<std::string>{"kept"});
  QVERIFY(!f.frame().LastSearch());
  QCOMPARE(f.Status(), status);
  QCOMPARE(f.frame().View()->GetTopLine(), 0);
  QVERIFY(!f.frame().View()->GetMarkText());
  QCOMPARE(f.frame().StatusMeter()->Percent(), 0);
  QCOMPARE(f.fx.beep.count, 0);

  Tick(f.RegExpBox());
  f.Ask(how);
  QCOMPARE(f.fx.prompts.asked.size(), std::size_t(1));
  if (how.endsWith(QLatin1String("F3"))) {
    QCOMPARE(f.frame().View()->GetTopLine(), 1);
  } else {
    QCOMPARE(test::ListTexts(f.frame().ResultList()), std::vector<std::string>{f.doc});
  }
}

// A new dialog starts from the bar's box; one already open keeps its own.
void RegexSwitchTest::replaceDialogOpensWithTheBarsSwitch() {
  PatternFrame f;
  Tick(f.RegExpBox());
  f.Ask(QStringLiteral("F3"));  // the same refusal as the bar's own find
  QCOMPARE(f.fx.prompts.asked.size(), std::size_t(1));
  const auto openDialog = [&f] {
    f.frame().View()->setFocus();
    QTest::keyClick(f.frame().View(), Qt::Key_F, Qt::ControlModifier);
    CFindReplaceDlg* dlg = f.frame().View()->ReplaceDialog();
    if (!dlg) qFatal("Ctrl+F opened no dialog");
    return dlg;
  };
  const auto box = [](CFindReplaceDlg* dlg) {
    return dlg->findChild<QCheckBox*>(QStringLiteral("regExp"));
  };
  const auto findNext = [](CFindReplaceDlg* dlg, const char* text) {
    auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("findWhat"));
    field->clear();
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("findNext")), Qt::LeftButton);
  };
  CFindReplaceDlg* dlg = openDialog();
  QVERIFY(box(dlg)->isChecked());
  findNext(dlg, "foo(bar");
  QCOMPARE(f.fx.prompts.Texts(), (std::vector<std::string>{kRefused, kRefused}));
  QCOMPARE(f.frame().View()->GetTopLine(), 0);
  QCOMPARE(f.fx.beep.count, 0);

  Tick(f.RegExpBox());
  QCOMPARE(openDialog(), dlg);
  QVERIFY(box(dlg)->isChecked());
  QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
  QTRY_VERIFY(!f.frame().View()->ReplaceDialog());

  dlg = openDialog();
  QVERIFY(!box(dlg)->isChecked());
  findNext(dlg, "foo(bar");
  QCOMPARE(f.fx.prompts.asked.size(), std::size_t(2));
  QCOMPARE(f.frame().View()->GetTopLine(), 1);
}

// A back reference runs on the backtracking engine, which gives up on the
// long line: the user is told so once, and not asked to search from the top
// as after a text that is not there.
void RegexSwitchTest::aPatternGivenUpOnAsksForNoOtherPass() {
  PatternFrame f;
  const std::string doc = f.fx.dir.Write("root/long.txt", "one\n" + std::string(40, 'a') + "b\n");
  f.frame().DisplayFile(doc, 0, true);
  f.frame().OptionBar()->Combo(IDC_SEARCH_TEXT)->setEditText(QStringLiteral("^(a+)+\\1$"));
  Tick(f.RegExpBox());
  f.Ask(QStringLiteral("F3"));
  QCOMPARE(f.fx.prompts.asked.size(), std::size_t(1));
  QVERIFY(f.fx.prompts.Texts().front().find("too complex") != std::string::npos);
}

QTEST_MAIN(RegexSwitchTest)
#include "regex_switch_test.moc"
