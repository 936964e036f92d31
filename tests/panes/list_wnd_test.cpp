/*
 * Drives the list pane with simulated mouse and keyboard input and checks the sorted entries, the
 * selection and the notifications sent to the owner. ShowPane() builds a fresh visible pane for a
 * test, Box() changes it as the owner would, and View() and Centre() aim events at its rows as a
 * user would. Notifications reach a Recorder only after SetNotify(), so tests attach it first and
 * clear it between steps. Each Recorder is a local that the pane points to, and cleanup() destroys
 * the pane without any further input.
 */
#include <QListView>
#include <QScrollBar>
#include <QtTest>
#include <string>
#include <utility>
#include <vector>

#include "fixed_font.h"
#include "panes/list_wnd.h"

using pellora::CListBox;
using pellora::CListWnd;

namespace {

// Keeps the (id, code) pairs in order of arrival, so a comparison with Calls checks order and
// number as well as content. In these tests code 1 stands for a changed selection and code 2 for a
// double-click.
class Recorder : public pellora::INotifyTarget {
 public:
  void OnNotify(int id, int code) override { calls.emplace_back(id, code); }
  std::vector<std::pair<int, int>> calls;
};

using Calls = std::vector<std::pair<int, int>>;

// Zero padding makes text order equal numeric order for 0 to 999: f050 sorts before f500, while
// f50 would not sort before f500 by value in every such pair.
std::string Name(int n) {
  return QString::asprintf("f%03d", n).toStdString();
}

std::vector<std::string> Texts(const CListBox& box) {
  std::vector<std::string> texts;
  for (int i = 0; i < box.GetCount(); ++i) texts.push_back(box.GetText(i));
  return texts;
}

}  // namespace

class ListWndTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<CListWnd> m_pane;

  CListBox& Box() { return *m_pane->GetListBox(); }
  QListView* View() { return m_pane->findChild<QListView*>(); }
  // The result is in viewport coordinates, so the clicks are sent to the viewport and not to the
  // view. Rows count in sorted order, not in the order the entries were given.
  QPoint Centre(int row) { return View()->visualRect(View()->model()->index(row, 0)).center(); }

  void ShowPane(const std::vector<std::string>& entries) {
    m_pane = std::make_unique<CListWnd>();
    m_pane->resize(200, 200);
    Box().AddStrings(entries);
    m_pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
  }

 private Q_SLOTS:
  void initTestCase() { pellora::test::UseFixedFont(); }
  void cleanup() { m_pane.reset(); }

  void EntriesComeOutSorted() {
    CListWnd pane;
    CListBox& box = *pane.GetListBox();
    QCOMPARE(box.AddString("b.txt"), 0);
    QCOMPARE(box.AddString("a.txt"), 0);
    QCOMPARE(box.AddString("C"), 2);
    box.AddStrings({"A.txt", "c", "0", "b.txt"});
    // Case is ignored first and only breaks ties, capitals leading: the later "A.txt" goes before
    // "a.txt", yet the later "c" goes after "C". Duplicates such as "b.txt" are kept.
    const std::vector<std::string> expected = {"0", "A.txt", "a.txt", "b.txt", "b.txt", "C", "c"};
    QCOMPARE(Texts(box), expected);
    // An index just outside either end gives an empty string.
    QCOMPARE(box.GetText(-1), std::string());
    QCOMPARE(box.GetText(box.GetCount()), std::string());
    box.ResetContent();
    QCOMPARE(box.GetCount(), 0);
  }

  void BatchKeepsTheSelectedEntrySelected_data() {
    QTest::addColumn<int>("runs");
    QTest::newRow("few runs inserted as rows") << 3;
    QTest::newRow("many runs merged at once") << 40;
  }

  void BatchKeepsTheSelectedEntrySelected() {
    QFETCH(int, runs);
    std::vector<std::string> entries;
    for (int i = 0; i < 100; ++i) entries.push_back(Name(i * 10));
    ShowPane(entries);
    Recorder recorder;
    m_pane->SetNotify(1102, &recorder);
    Box().SetCurSel(50);
    // Odd multiples of 5 fall between the entries, one run each.
    std::vector<std::string> batch;
    // The batch is built in descending order, so AddStrings() has to sort it. For 3 runs the
    // numbers are 655, 325 and 5; for 40 the spacing is at least 20, so no two are equal and the
    // largest is 955.
    for (int i = runs - 1; i >= 0; --i) batch.push_back(Name(5 + i * 980 / runs / 10 * 10));
    Box().AddStrings(batch);
    QCOMPARE(Box().GetCount(), 100 + runs);
    // The row number moves although the entry stays: f500 goes from row 50 to 52 with 3 runs, as
    // f005 and f325 land before it, and to 71 with 40.
    QCOMPARE(Box().GetText(Box().GetCurSel()), Name(500));
    const std::vector<std::string> texts = Texts(Box());
    QVERIFY(std::is_sorted(texts.begin(), texts.end()));
    QCOMPARE(recorder.calls, Calls{});
  }

  void UserSelectionsAreForwardedAndOwnerChangesAreNot() {
    ShowPane({"alpha", "beta", "gamma", "delta"});
    Recorder recorder;
    m_pane->SetNotify(1102, &recorder);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, Centre(1));
    QCOMPARE(Box().GetCurSel(), 1);
    QCOMPARE(recorder.calls, (Calls{{1102, 1}}));

    recorder.calls.clear();
    Box().SetCurSel(0);
    Box().SetCurSel(-1);
    QCOMPARE(Box().GetCurSel(), -1);
    // "epsilon" sorts in before "gamma", so row 2 is "delta" and the Down key below moves to row
    // 3, "epsilon".
    Box().AddString("epsilon");
    Box().SetCurSel(2);
    QCOMPARE(recorder.calls, Calls{});

    QTest::keyClick(View(), Qt::Key_Down);
    QCOMPARE(Box().GetCurSel(), 3);
    QCOMPARE(recorder.calls, (Calls{{1102, 1}}));

    recorder.calls.clear();
    Box().ResetContent();
    QCOMPARE(recorder.calls, Calls{});
  }

  void DoubleClickForwardsSelectionThenDoubleClick() {
    ShowPane({"alpha", "beta", "gamma"});
    Recorder recorder;
    m_pane->SetNotify(1100, &recorder);
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, Centre(2));
    // The first press of the double-click already selects the row, so code 1 comes before code 2.
    QCOMPARE(recorder.calls, (Calls{{1100, 1}, {1100, 2}}));
    // On the entry already selected only the double-click is new.
    recorder.calls.clear();
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, Centre(2));
    QCOMPARE(recorder.calls, (Calls{{1100, 2}}));
  }

  void ClicksNeverEmptyTheSelection() {
    ShowPane({"alpha", "beta"});
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, Centre(0));
    // In a plain single-selection view, Ctrl and a click on the selected row would deselect it.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::ControlModifier, Centre(0));
    QCOMPARE(Box().GetCurSel(), 0);
    // This point lies well below the two short rows, on the empty part of the viewport.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(20, 150));
    QCOMPARE(Box().GetCurSel(), 0);
  }

  void UnsetOrZeroNotifyForwardsNothing() {
    ShowPane({"alpha", "beta"});
    Recorder recorder;
    // Nothing is registered yet. The three steps cover no SetNotify() at all, a zero id and a null
    // target, and each hits an unselected row so that a notification would otherwise be due.
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, Centre(1));
    m_pane->SetNotify(0, &recorder);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, Centre(0));
    m_pane->SetNotify(1100, nullptr);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, Centre(1));
    QCOMPARE(recorder.calls, Calls{});
    QCOMPARE(Box().GetCurSel(), 1);
  }

  void ListBoxFillsThePaneDownToNothing() {
    ShowPane({"alpha"});
    for (QSize size : {QSize(150, 90), QSize(0, 0), QSize(120, 0)}) {
      m_pane->resize(size);
      // The box must take the exact size, so a minimum size on it or on the pane would fail the
      // zero cases.
      QCOMPARE(Box().size(), size);
    }
  }

  void HorizontalExtentMakesTheListScrollable() {
    ShowPane({"a", "b"});
    Box().SetHorizontalExtent(600);
    QScrollBar* bar = View()->horizontalScrollBar();
    // The scroll range may be updated by a later layout, so the check is retried. With a viewport
    // 200 pixels wide the maximum has to reach 400.
    QTRY_VERIFY(bar->maximum() >= 600 - View()->viewport()->width());
  }
};

QTEST_MAIN(ListWndTest)
#include "list_wnd_test.moc"
