// The viewer's input: the key table, scroll bars, dragging a selection with
// auto-scroll, double-clicking a word, and the commands the view enables.
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <climits>

#include "view_harness.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// Drives a CFileView with synthetic keys, mouse moves, wheel turns and scroll bar actions, then
// checks the top line, the selection, the mark and the timer. Apart from the direct word lookup,
// the tests build a fresh 20-row ViewHarness and open a file before any input, because rows and
// expected lines are relative to the top line given to Open. Several tests finish by comparing the
// pixels on the screen with a full repaint, which catches an incremental update that leaves stale
// content behind.
constexpr int kRows = 20;
constexpr int kNotifyId = 1103;

// A real double click: press, release, the double-click press, release.
void DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

struct Selection {
  LineIndex anchor;
  LineIndex end;
  bool active;
};

Selection SelectionOf(const CFileView& view) {
  return {view.GetAnchor(), view.GetSelEnd(), view.IsSelActive()};
}

bool Same(const Selection& a, const Selection& b) {
  return a.anchor == b.anchor && a.end == b.end && a.active == b.active;
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name plus _data creates. QFETCH
// and QTEST look columns up by name and need the exact column type, so a renamed or retyped column
// has to change in both places.
class ViewInputTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void keys_data() {
    QTest::addColumn<qint64>("top");
    QTest::addColumn<int>("selFirstRow");  // -1: the selection OpenFile leaves
    QTest::addColumn<int>("selLastRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<qint64>("wantTop");
    QTest::addColumn<qint64>("wantAnchor");
    QTest::addColumn<qint64>("wantEnd");
    QTest::addColumn<bool>("wantActive");
    auto row = [](const char* name, qint64 top, int first, int last, int key, bool shift,
                  qint64 wantTop, qint64 anchor, qint64 end, bool active) {
      QTest::newRow(name) << top << first << last << key << shift << wantTop << anchor << end
                          << active;
    };
    row("Down moves two lines", 0, -1, -1, Qt::Key_Down, false, 2, 0, 0, false);
    row("Shift+Down", 0, -1, -1, Qt::Key_Down, true, 2, 0, 2, true);
    row("Up at the top", 0, -1, -1, Qt::Key_Up, false, 0, 0, 0, false);
    row("Page Down", 0, -1, -1, Qt::Key_PageDown, false, kRows, 0, 0, false);
    // With 500 lines the last index is 499, and the view may scroll until that line is on top, so
    // a further page has nowhere to go.
    row("Page Down at the last line", 499, -1, -1, Qt::Key_PageDown, false, 499, 0, 0, false);
    row("End puts the last line on top", 0, -1, -1, Qt::Key_End, false, 499, 0, 0, false);
    row("Home", 300, -1, -1, Qt::Key_Home, false, 0, 0, 0, false);
    row("Shift+Page Up", 100, 5, 5, Qt::Key_PageUp, true, 100 - kRows, 105, 105 - kRows, true);
    row("Shift+End from 10..12", 10, 0, 2, Qt::Key_End, true, 499, 10, 499, true);
    // Shift+Home moves the anchor to 0 and keeps the end at 12, whereas Shift+End above keeps the
    // anchor at 10 and moves the end.
    row("Shift+Home from 10..12", 10, 0, 2, Qt::Key_Home, true, 0, 0, 12, true);
    // Both ends are already 0 here, so the key scrolls to the top but must not turn the selection
    // active.
    row("Shift+Home with the anchor at 0", 10, -1, -1, Qt::Key_Home, true, 0, 0, 0, false);
    row("Escape", 10, 0, 2, Qt::Key_Escape, false, 10, 0, 0, false);
    row("Space selects the top line", 7, -1, -1, Qt::Key_Space, false, 7, 7, 7, true);
    row("Right does nothing", 10, -1, -1, Qt::Key_Right, false, 10, 0, 0, false);
  }
  void keys() {
    QFETCH(qint64, top);
    QFETCH(int, selFirstRow);
    QFETCH(int, selLastRow);
    QFETCH(int, key);
    QFETCH(bool, shift);
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(500), top));
    if (selFirstRow >= 0) h.DragRows(selFirstRow, selLastRow);
    QTest::keyClick(&h.view, static_cast<Qt::Key>(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    // The braces convert to the column's type without narrowing; QTEST requires the value and the
    // column to have the same type.
    QTEST(qint64{h.view.GetTopLine()}, "wantTop");
    QTEST(qint64{h.view.GetAnchor()}, "wantAnchor");
    QTEST(qint64{h.view.GetSelEnd()}, "wantEnd");
    QTEST(h.view.IsSelActive(), "wantActive");
    QCOMPARE(h.view.GetXScroll(), 0);
    QCOMPARE(h.view.LinesPerScreen(), kRows);
    // The loaded line keeps its line feed as a blank.
    QCOMPARE(h.view.VisibleLines().front(), "line " + std::to_string(h.view.GetTopLine()) + " ");
    QCOMPARE(h.Screen(), h.Paint());
  }

  // One or two lines move the pixels on the screen; the result must be the
  // picture a full repaint gives, moved by the lines actually scrolled.
  void smallScrollsMoveTheScreen_data() {
    QTest::addColumn<qint64>("top");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("rowsDown");  // how far the old content moves down
    QTest::newRow("Up from line 1 moves one row") << qint64{1} << int{Qt::Key_Up} << 1;
    QTest::newRow("Down moves two rows") << qint64{6} << int{Qt::Key_Down} << -2;
  }
  void smallScrollsMoveTheScreen() {
    QFETCH(qint64, top);
    QFETCH(int, key);
    QFETCH(int, rowsDown);
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(100), top, true));
    // Taken before the key, because the later comparison needs the old pixels.
    const QImage before = h.Screen();
    QTest::keyClick(&h.view, static_cast<Qt::Key>(key));
    QCOMPARE(h.view.GetTopLine(), top - rowsDown);
    const QImage after = h.Screen();
    QCOMPARE(after, h.Paint());
    const int shift = rowsDown * h.H();
    const int kept = before.height() - std::abs(shift) - h.H();  // the last row is partly cut
    // Compares the strip that both pictures share. Down gives a shift of minus two rows, so the
    // new picture from y 0 must match the old one from two rows further down; Up gives plus one
    // row, so the new picture is read from one row down and the old one from 0.
    QCOMPARE(after.copy(0, std::max(shift, 0), after.width(), kept),
             before.copy(0, std::max(-shift, 0), before.width(), kept));
  }

  void scrollBars_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("thumb");
    QTest::addColumn<qint64>("want");  // top line, or columns scrolled
    QTest::addColumn<int>("wantBar");
    const int move = QAbstractSlider::SliderMove;
    QTest::newRow("vertical thumb at 100") << true << move << 100 << qint64{499} << 99;
    QTest::newRow("vertical thumb at 50") << true << move << 50 << qint64{250} << 50;
    QTest::newRow("line down") << true << int{QAbstractSlider::SliderSingleStepAdd} << 0
                               << qint64{1} << 0;
    QTest::newRow("page down") << true << int{QAbstractSlider::SliderPageStepAdd} << 0
                               << qint64{kRows} << 4;
    // The bar does not stay at 50: it settles at 3 once the view has scrolled 128 columns.
    QTest::newRow("horizontal thumb at 50") << false << move << 50 << qint64{128} << 3;
    QTest::newRow("column right") << false << int{QAbstractSlider::SliderSingleStepAdd} << 0
                                  << qint64{2} << 0;
    QTest::newRow("page right") << false << int{QAbstractSlider::SliderPageStepAdd} << 0
                                << qint64{30} << 0;
  }
  void scrollBars() {
    QFETCH(bool, vertical);
    QFETCH(int, action);
    QFETCH(int, thumb);
    QFETCH(qint64, want);
    QFETCH(int, wantBar);
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(500)));
    QScrollBar* bar = vertical ? h.view.verticalScrollBar() : h.view.horizontalScrollBar();
    if (action == QAbstractSlider::SliderMove) {
      // With tracking on, Qt's default, this triggers SliderMove by itself, but only if the
      // position changes. A row with thumb 0 on a fresh bar would therefore test nothing.
      bar->setSliderPosition(thumb);  // what dragging the thumb does
    } else {
      bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    }
    if (vertical) {
      QCOMPARE(h.view.GetTopLine(), want);
    } else {
      QCOMPARE(static_cast<qint64>(h.view.GetXScroll()), want * h.W());
    }
    QCOMPARE(bar->value(), wantBar);
    // Qt keeps the two apart and takes the slider position as the value once the action's handlers
    // have run. Checking both shows that the corrected position was not overwritten by the dragged
    // one.
    QCOMPARE(bar->sliderPosition(), wantBar);
    QCOMPARE(h.Screen(), h.Paint());
  }

  void horizontalScrollStopsWhereTheWidestLineEnds() {
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(10)));
    // Far more columns than any line has; times an ordinary column width the distance no longer
    // fits an int, so the limit must hold without overflow.
    h.view.ScrollColumns(INT_MAX / 2);
    const int x = h.view.GetXScroll();
    QVERIFY(x > 4000 * h.W());
    QVERIFY(x <= 4096 * QFontMetrics(h.view.ViewFont()).maxWidth());
    // The limit falls on a whole column, so x stays a multiple of the column width even at the far
    // end.
    QCOMPARE(x % h.W(), 0);
    h.view.ScrollColumns(30);
    QCOMPARE(h.view.GetXScroll(), x);
    QCOMPARE(h.view.horizontalScrollBar()->value(), 100);
    // The same huge distance back must stop at 0 instead of going negative.
    h.view.ScrollColumns(-(INT_MAX / 2));
    QCOMPARE(h.view.GetXScroll(), 0);
  }

  void dragAboveTheWindowAutoScrolls() {
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(500), 40));
    QWidget* vp = h.Viewport();
    const QPoint above(5, -h.H() - 2);  // a row above the top line
    QTest::mousePress(vp, Qt::LeftButton, {}, h.RowPoint(5));
    QVERIFY(Same(SelectionOf(h.view), {45, 45, true}));
    QCOMPARE(vp->cursor().shape(), Qt::UpArrowCursor);

    QTest::mouseMove(vp, above);
    QVERIFY(h.view.TimerId() != 0);
    // The scrolling comes from timer ticks, which need the event loop that this macro runs while
    // it waits. Reaching 36 from 40 at two lines a step takes more than one tick, so a single
    // scroll on the move would not pass.
    QTRY_VERIFY_WITH_TIMEOUT(h.view.GetTopLine() <= 36, 2000);
    QCOMPARE((40 - h.view.GetTopLine()) % 2, 0);
    // The pointer is one row above the window, so the selection ends just above the top line: top
    // 36 gives end 35.
    QCOMPARE(h.view.GetSelEnd(), h.view.GetTopLine() - 1);

    // Back inside: the timer goes and the view stays.
    QTest::mouseMove(vp, h.RowPoint(3));
    QCOMPARE(h.view.TimerId(), 0);
    // Read after the move, because the top line may have changed up to the moment the timer
    // stopped.
    const LineIndex top = h.view.GetTopLine();
    QCOMPARE(h.view.GetSelEnd(), top + 3);
    // Gives a timer that was wrongly left running time to tick and move the view.
    QTest::qWait(400);
    QCOMPARE(h.view.GetTopLine(), top);

    QTest::mouseMove(vp, above);
    QTRY_VERIFY_WITH_TIMEOUT(h.view.GetTopLine() < top, 2000);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, above);
    QCOMPARE(h.view.TimerId(), 0);
    const LineIndex released = h.view.GetTopLine();
    QVERIFY(Same(SelectionOf(h.view), {45, released - 1, true}));
    QCOMPARE(vp->cursor().shape(), Qt::ArrowCursor);
    QTest::qWait(400);
    QCOMPARE(h.view.GetTopLine(), released);
    QCOMPARE(h.Screen(), h.Paint());
  }

  void openFileDuringADragStartsClean() {
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(500), 40));
    h.view.SetMark("line 41 ", "41", 41, 0, true);
    QTest::mousePress(h.Viewport(), Qt::LeftButton, {}, h.RowPoint(5));
    QTest::mouseMove(h.Viewport(), QPoint(5, -30));
    QVERIFY(h.view.TimerId() != 0);
    QVERIFY(h.view.OpenFile(h.dir.Write("other.txt", NumberedLines(500)), 250));
    QCOMPARE(h.view.TimerId(), 0);
    QVERIFY(Same(SelectionOf(h.view), {0, 0, false}));
    QVERIFY(h.view.GetMarkText() == nullptr);
    QCOMPARE(h.view.verticalScrollBar()->value(), 50);
    // Balances the press above, whose button is still held when the new file opens.
    QTest::mouseRelease(h.Viewport(), Qt::LeftButton, {}, h.RowPoint(2));
  }

  void wheelScrollsByTheDesktopsLines() {
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(500), 100));
    auto turn = [&](int delta) {
      QPointF at(10, 10);
      QWheelEvent wheel(at, h.Viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(h.Viewport(), &wheel);
    };
    // Read from the application because the setting differs between desktops. With 3 lines a
    // notch, the top line goes 100, 103, 103, 100.
    const int lines = QApplication::wheelScrollLines();
    // Qt reports 120 units for one notch of an ordinary wheel, and negative values scroll down.
    turn(-120);
    QCOMPARE(h.view.GetTopLine(), LineIndex{100 + lines});
    turn(60);  // half a notch waits for the other half
    QCOMPARE(h.view.GetTopLine(), LineIndex{100 + lines});
    turn(60);
    QCOMPARE(h.view.GetTopLine(), LineIndex{100});
  }

  void releaseOutsideTheWindow_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("left cancels") << "left" << true;
    QTest::newRow("below cancels") << "below" << true;
    QTest::newRow("right keeps") << "right" << false;
  }
  void releaseOutsideTheWindow() {
    QFETCH(QString, where);
    QFETCH(bool, cancelled);
    ViewHarness h(kRows);
    QVERIFY(h.Open(NumberedLines(100), 10));
    QWidget* vp = h.Viewport();
    QPoint at = where == "left"    ? QPoint(-5, h.RowPoint(4).y())
                : where == "below" ? QPoint(5, vp->height() + 5)
                                   : QPoint(vp->width() + 5, h.RowPoint(4).y());
    QTest::mousePress(vp, Qt::LeftButton, {}, h.RowPoint(2));
    QTest::mouseMove(vp, h.RowPoint(4));
    QTest::mouseMove(vp, at);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    // The point to the right keeps the height of row 4, so the end stays at 14. Cancelling returns
    // to the state a freshly opened file has.
    Selection want = cancelled ? Selection{0, 0, false} : Selection{12, 14, true};
    QVERIFY(Same(SelectionOf(h.view), want));
    QCOMPARE(h.view.TimerId(), 0);
  }

  void doubleClickPicksAWord_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("clickChar");
    QTest::addColumn<bool>("lineNumbers");
    QTest::addColumn<QByteArray>("wantMark");  // empty: no mark
    QTest::addColumn<QString>("before");       // the text left of the mark
    QTest::newRow("second letter of foo_bar1")
        << QByteArray("x = foo_bar1+2") << 5 << true << QByteArray("foo_bar1") << "x = ";
    // Character 12 lies in the second foo_bar1, which starts at 9, yet the mark is expected at the
    // first, with nothing to its left.
    QTest::newRow("earlier occurrence is marked")
        << QByteArray("foo_bar1 foo_bar1") << 12 << false << QByteArray("foo_bar1") << "";
    QTest::newRow("blank removes the mark")
        << QByteArray("foo bar") << 3 << false << QByteArray() << "";
    QTest::newRow("right of the text is its last character (a blank)")
        << QByteArray("foo bar") << 40 << false << QByteArray() << "";
    // clickChar counts characters, not bytes: character 3 is the first "o", although the word
    // itself starts at byte 3 because the accented letter takes two bytes.
    QTest::newRow("a character of two bytes before the word")
        << QByteArray("\xc3\xa9 foo") << 3 << false << QByteArray("foo") << "\u00e9 ";
  }
  void doubleClickPicksAWord() {
    QFETCH(QByteArray, line);
    QFETCH(int, clickChar);
    QFETCH(bool, lineNumbers);
    QFETCH(QByteArray, wantMark);
    QFETCH(QString, before);
    ViewHarness h(kRows);
    QVERIFY(h.Open("first\n" + line.toStdString() + "\n", 0, lineNumbers));
    NotifyRecorder owner;
    h.view.SetNotify(kNotifyId, &owner);
    h.view.SetMark("first ", "first", 0, 0, true);  // an old mark to replace

    QFontMetrics fm(h.view.ViewFont());
    const QString shown = QString::fromUtf8(line);
    // Aims at the middle of the character: the gutter, plus the width of the text before it, plus
    // half a column. Without the half, rounding could hit its neighbour.
    int x = h.view.Gutter() + fm.horizontalAdvance(shown.left(clickChar)) + h.W() / 2;
    if (clickChar >= shown.size()) x = h.Viewport()->width() - 5;
    DoubleClick(h.Viewport(), QPoint(x, h.RowPoint(1).y()));

    // Exactly one notification is due per double click, even when the click finds no word and only
    // removes the old mark.
    QCOMPARE(owner.got, (std::vector<std::pair<int, int>>{{kNotifyId, 100}}));
    if (wantMark.isEmpty()) {
      QVERIFY(h.view.GetMarkText() == nullptr);
      return;
    }
    QVERIFY(h.view.GetMarkText() != nullptr);
    QCOMPARE(QByteArray::fromStdString(*h.view.GetMarkText()), wantMark);
    QCOMPARE(h.view.GetMarkLine(), LineIndex{1});
    // Mark edges are measured from the start of the text, without the gutter. The right edge is
    // the width of the whole prefix including the word, not a sum of two widths.
    QCOMPARE(h.view.GetMarkLeft(), fm.horizontalAdvance(before));
    QCOMPARE(h.view.GetMarkRight(), fm.horizontalAdvance(before + QString::fromUtf8(wantMark)));
  }

  void doubleClickBelowTheLastLineDoesNothing() {
    ViewHarness h(kRows);
    QVERIFY(h.Open("foo\n"));
    NotifyRecorder owner;
    h.view.SetNotify(kNotifyId, &owner);
    h.view.SetMark("foo ", "foo", 0, 0, true);
    // The file has one line, so row 3 holds no text. The earlier mark must survive and the owner
    // must hear nothing, unlike a click on a blank within a line.
    DoubleClick(h.Viewport(), h.RowPoint(3));
    QVERIFY(owner.got.empty());
    QCOMPARE(*h.view.GetMarkText(), std::string("foo"));
  }

  void wordAt_data() {
    QTest::addColumn<QByteArray>("text");
    // A byte offset into the text. In the sample line the word covers 4 to 11, the plus sign is at
    // 12, and the size, 14, is one past the last byte.
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("word");
    const QByteArray line("x = foo_bar1+2");
    QTest::newRow("inside") << line << 5 << QByteArray("foo_bar1");
    QTest::newRow("first character") << line << 4 << QByteArray("foo_bar1");
    QTest::newRow("last character") << line << 11 << QByteArray("foo_bar1");
    QTest::newRow("not a word character") << line << 12 << QByteArray();
    QTest::newRow("at the end") << line << int(line.size()) << QByteArray();
    QTest::newRow("before the start") << line << -1 << QByteArray();
    // The literal is split because a hex escape takes every hex digit that follows, and "c" and
    // "d" are hex digits. The accented byte is at 2, so offset 4 is the "d" and the word starts at
    // 3.
    QTest::newRow("accented letters end a word") << QByteArray(
                                                        "ab\xe9"
                                                        "cd")
                                                 << 4 << QByteArray("cd");
    const QByteArray longWord(3000, 'w');
    QTest::newRow("a word longer than 511 bytes is whole")
        << ("(" + longWord + ")") << 2000 << longWord;
  }
  void wordAt() {
    QFETCH(QByteArray, text);
    QFETCH(int, k);
    QFETCH(QByteArray, word);
    QCOMPARE(QByteArray::fromStdString(CFileView::WordAt(text.toStdString(), k)), word);
  }
};

// Supplies a main() that creates the QApplication, which widgets need before they can be built.
QTEST_MAIN(ViewInputTest)
#include "view_input_test.moc"
