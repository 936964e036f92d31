/*
 * Opens files in a main frame, scrolls them, moves on to others, and checks what the frame records
 * about the files it leaves. An entry is a path and the top line at the moment of leaving, so the
 * file on display is absent from the list until it is left. Two ways back are covered: the
 * previous-file command, which removes the entries it visits, and the dialog, which leaves the
 * list untouched. The dialog runs inside a blocking command, so the code that operates it has to
 * be scheduled beforehand.
 */
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>
#include <functional>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/list_wnd.h"
#include "shell/history_dlg.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

using Entries = std::vector<std::pair<std::string, LineIndex>>;

// Flattens the history to path and line pairs, oldest first, so that one comparison checks
// content, order and length together.
Entries HistoryOf(const CMainFrame& frame) {
  Entries out;
  for (const CHistory& entry : frame.History()) out.emplace_back(entry.m_szFile, entry.m_lLine);
  return out;
}

// Long enough to scroll by the 5 and 7 lines the tests use. The final newline adds no line of its
// own: the indicator is expected to count exactly 100.
std::string HundredLines() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Runs action on the History dialog once it is up, inside its exec().
void WhenDialogShows(CMainFrame& frame, std::function<void(CHistoryDlg&)> action) {
  // A zero timer fires only when an event loop runs, here the dialog's own loop, so this must be
  // called before the command that opens the dialog. With the frame as context object, the timer
  // is dropped if the frame goes first.
  QTimer::singleShot(0, &frame, [&frame, action] {
    auto* dlg = frame.findChild<CHistoryDlg*>();
    // The timer may fire before the dialog is up; the function then schedules itself again with a
    // copy of the action.
    if (!dlg || !dlg->isVisible()) return WhenDialogShows(frame, action);
    action(*dlg);
  });
}

}  // namespace

// The files left behind, and the ways back to them.
class HistoryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void seventyOpensKeepTheNewest63();
  void previousFileWalksBackAndUsesTheEntriesUp();
  void historyDialog_data();
  void historyDialog();
};

// Opening a file records the one before it, so 70 opens record 69 files, f01 to f69. With 63
// entries kept, the first six drop out and f07 to f69 remain.
void HistoryTest::seventyOpensKeepTheNewest63() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  CListBox* results = frame.ResultList()->GetListBox();
  // Slot 0 stays unused so that an index equals the number in the file's name; the list box counts
  // from 0, hence the n - 1 below.
  std::vector<std::string> names(71);
  for (int n = 1; n <= 70; ++n) {
    names[n] = fx.dir.Write(QString::asprintf("f%02d", n).toStdString(), "x\n");
    results->AddString(names[n]);
  }
  auto name = [&](int n) { return names[static_cast<std::size_t>(n)]; };
  for (int n = 1; n <= 70; ++n) {
    results->SetCurSel(n - 1);
    frame.OnResultSelChange();
  }
  Entries expected;
  // Nothing is scrolled in this test, so the recorded lines are all 0.
  for (int n = 7; n <= 69; ++n) expected.emplace_back(name(n), 0);
  QCOMPARE(HistoryOf(frame), expected);
  QCOMPARE(frame.CurrentFile(), name(70));

  // The same file again is recorded again, and the oldest goes.
  frame.OnResultSelChange();
  // The selection still stands on f70, so the call leaves f70 for itself. The full list loses f07
  // and gains f70, and again holds 63 entries.
  expected.erase(expected.begin());
  expected.emplace_back(name(70), 0);
  QCOMPARE(HistoryOf(frame), expected);
}

void HistoryTest::previousFileWalksBackAndUsesTheEntriesUp() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  const std::string a = fx.dir.Write("a.txt", HundredLines());
  const std::string b = fx.dir.Write("b.txt", HundredLines());
  const std::string c = fx.dir.Write("c.txt", HundredLines());
  const std::string d = fx.dir.Write("d.txt", HundredLines());
  // Both commands are enabled exactly when the history holds an entry.
  auto enabled = [&](bool want) {
    return frame.QueryCommand(ID_PREVIOUS_FILE).enabled == want &&
           frame.QueryCommand(ID_HISTORY_LIST).enabled == want;
  };
  QVERIFY(enabled(false));
  frame.DisplayFile(a, 0, true);
  // The first file shown replaces no other, so there is nothing to record yet.
  QVERIFY(enabled(false));
  // Scrolling before the next open gives each entry its own line, which shows that the position is
  // taken on leaving and not on opening.
  frame.View()->ScrollLines(5);
  frame.DisplayFile(b, 0, true);
  QVERIFY(enabled(true));
  frame.View()->ScrollLines(7);
  frame.DisplayFile(c, 0, true);
  frame.DisplayFile(d, 0, true);
  QCOMPARE(HistoryOf(frame), (Entries{{a, 5}, {b, 7}, {c, 0}}));

  QVERIFY(frame.ExecuteCommand(ID_PREVIOUS_FILE));
  QVERIFY(frame.ExecuteCommand(ID_PREVIOUS_FILE));
  QCOMPARE(frame.CurrentFile(), b);
  QCOMPARE(frame.View()->GetTopLine(), LineIndex{7});
  QCOMPARE(HistoryOf(frame), (Entries{{a, 5}}));

  QVERIFY(frame.ExecuteCommand(ID_PREVIOUS_FILE));
  QCOMPARE(frame.CurrentFile(), a);
  QCOMPARE(frame.View()->GetTopLine(), LineIndex{5});
  QVERIFY(frame.History().empty());
  QVERIFY(enabled(false));
  // On an empty history the command reports failure and the shown file stays.
  QVERIFY(!frame.ExecuteCommand(ID_PREVIOUS_FILE));
  QCOMPARE(frame.CurrentFile(), a);
}

// Qt Test runs this before the test of the same name and then calls that test once per row. The
// dialog opens with the newest row, 2, selected, so two steps up lead to row 0.
void HistoryTest::historyDialog_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("chosen");  // index into the history; -1 for none
  QTest::newRow("Enter on the newest") << "enter" << 2;
  QTest::newRow("Up twice, then OK") << "up-ok" << 0;
  QTest::newRow("double-click") << "double-click" << 1;
  QTest::newRow("Cancel") << "cancel" << -1;
}

void HistoryTest::historyDialog() {
  QFETCH(QString, action);
  QFETCH(int, chosen);
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  const std::string files[] = {fx.dir.Write("a.txt", HundredLines()),
                               fx.dir.Write("b.txt", HundredLines()),
                               fx.dir.Write("c.txt", HundredLines())};
  const LineIndex lines[] = {5, 7, 0};
  for (int i = 0; i < 3; ++i) {
    frame.DisplayFile(files[i], 0, true);
    frame.View()->ScrollLines(lines[i]);
  }
  const std::string current = fx.dir.Write("d.txt", HundredLines());
  frame.DisplayFile(current, 0, true);
  // Taken after the fourth file is opened, because only that open records the third.
  const Entries before = HistoryOf(frame);

  QString title;
  QStringList shown;
  int selected = -1;
  // Scheduled before the command below, which returns only once the dialog has closed. The locals
  // captured by reference are therefore still alive when the action fills them in.
  WhenDialogShows(frame, [&](CHistoryDlg& dlg) {
    QListWidget* list = dlg.List();
    title = dlg.windowTitle();
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    // A current row that is not also selected counts as -1, so the later check for 2 demands both.
    selected = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    if (action == "enter") {
      QTest::keyClick(list, Qt::Key_Return);
    } else if (action == "up-ok") {
      QTest::keyClick(list, Qt::Key_Up);
      QTest::keyClick(list, Qt::Key_Up);
      // Buttons are picked by their order among the dialog's children: the first accepts, the
      // second, used below, cancels.
      QTest::mouseClick(dlg.findChildren<QPushButton*>().at(0), Qt::LeftButton);
    } else if (action == "double-click") {
      // Item rectangles are in viewport coordinates, so the mouse events go to the viewport and
      // not to the list itself. Row 1 is b.txt.
      QPoint at = list->visualItemRect(list->item(1)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    } else {
      QTest::mouseClick(dlg.findChildren<QPushButton*>().at(1), Qt::LeftButton);
    }
  });
  QVERIFY(frame.ExecuteCommand(ID_HISTORY_LIST));

  QCOMPARE(title, QStringLiteral("History"));
  const QString dir = QString::fromStdString(fx.dir.Path());
  // The rows show the stored line, counted from 0.
  QCOMPARE(shown, (QStringList{dir + "/a.txt[5]", dir + "/b.txt[7]", dir + "/c.txt[0]"}));
  QCOMPARE(selected, 2);
  QVERIFY(!frame.findChild<CHistoryDlg*>());
  // Choosing keeps the history as it was: nothing used up, nothing recorded.
  QCOMPARE(HistoryOf(frame), before);
  if (chosen < 0) {
    QCOMPARE(frame.CurrentFile(), current);
    return;
  }
  QCOMPARE(frame.CurrentFile(), files[chosen]);
  QCOMPARE(frame.View()->GetTopLine(), lines[chosen]);
  // The indicator counts the same position from 1.
  QCOMPARE(frame.IndicatorText(), QString::fromStdString(files[chosen]) +
                                      QStringLiteral("[%1/100]").arg(lines[chosen] + 1));
}

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
