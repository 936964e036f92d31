// The picture the viewer paints: gutter and numbers, rows past the end,
// selection and mark inversions, long lines, and the view after a failed load.
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "view_harness.h"

using namespace pellora;
using namespace pellora::test;

namespace {

const QColor kGray(192, 192, 192);

// The gutter of one row as it must look: gray, the number drawn in black.
QImage GutterReference(const CFileView& view, const QString& number) {
  QImage ref(view.GutterWidth(), view.RowHeight(), QImage::Format_RGB32);
  ref.fill(kGray);
  QPainter p(&ref);
  p.setFont(view.ViewFont());
  p.setPen(Qt::black);
  p.drawText(QPoint(0, QFontMetrics(view.ViewFont()).ascent()), number);
  return ref;
}

bool HasInk(const QImage& image, const QRect& area, QColor background) {
  return !AllPixels(image, area, background);
}

}  // namespace

class ViewPaintTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void gutterShowsTheWholeNumberRightAligned_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<qint64>("shownTop");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("places");
    QTest::newRow("top 99 shows 100") << 200 << qint64{99} << qint64{99} << "   100" << 6;
    QTest::newRow("top held to the last line") << 50 << qint64{80} << qint64{49} << "    50" << 6;
    // Six places would show 123456: the gutter grows instead.
    QTest::newRow("seven digits") << 1234567 << qint64{1234560} << qint64{1234560} << "1234561"
                                  << 7;
  }
  void gutterShowsTheWholeNumberRightAligned() {
    QFETCH(int, lines);
    QFETCH(qint64, top);
    QFETCH(qint64, shownTop);
    QFETCH(QString, number);
    QFETCH(int, places);
    ViewHarness h(10);
    QVERIFY(h.Open(std::string(static_cast<std::size_t>(lines), '\n'), top, true));
    QCOMPARE(h.view.GetTopLine(), shownTop);
    QCOMPARE(h.view.GutterWidth(), places * h.W());

    QImage image = h.Paint();
    const int gw = h.view.GutterWidth();
    QCOMPARE(Band(image, 0, 0, gw, h.H()), GutterReference(h.view, number));
    QVERIFY(AllPixels(image, QRect(gw, 0, 1, image.height()), Qt::black));
    // Blank lines: everything right of the line is white but row 0 when selected.
    QVERIFY(AllPixels(image, QRect(gw + 1, h.H(), image.width() - gw - 1, h.H()), Qt::white));
  }

  void rowsPastTheEndAreBlank() {
    ViewHarness h(10);
    QVERIFY(h.Open("one\ntwo\nthree\n", 0, true));
    QImage image = h.Paint();
    const int gw = h.view.GutterWidth();
    for (int row = 0; row < 3; ++row) {
      QVERIFY2(HasInk(image, QRect(0, row * h.H(), gw, h.H()), kGray), "number missing");
    }
    QRect below(0, 3 * h.H(), image.width(), image.height() - 3 * h.H());
    QVERIFY(AllPixels(image, QRect(0, below.y(), gw, below.height()), kGray));
    QVERIFY(AllPixels(image, QRect(gw + 1, below.y(), image.width() - gw - 1, below.height()),
                      Qt::white));
  }

  void firstLineShowsSelectedAfterOpen() {
    ViewHarness h(10);
    QVERIFY(h.Open("alpha\nbeta\n"));
    QCOMPARE(h.view.IsSelActive(), false);
    QImage image = h.Paint();
    const int right = image.width() - 1;
    QVERIFY(AllPixels(image, QRect(right - 20, 0, 20, h.H()), Qt::black));
    QVERIFY(AllPixels(image, QRect(right - 20, h.H(), 20, h.H()), Qt::white));
    // Escape clears the selection to line 0 .. line 0, which still shows.
    QTest::keyClick(&h.view, Qt::Key_Escape);
    QCOMPARE(h.Paint(), image);
  }

  void markCancelsTheSelectionInversion_data() {
    QTest::addColumn<bool>("selected");
    QTest::newRow("in a selected line") << true;
    QTest::newRow("in a plain line") << false;
  }
  void markCancelsTheSelectionInversion() {
    QFETCH(bool, selected);
    ViewHarness h(10);
    const std::string text = "alpha beta gamma ";
    QVERIFY(h.Open(MakeLines(6, [&](int) { return text; })));
    h.DragRows(4, 4);
    const QImage plain = h.Paint();  // no row of 0..3 selected, no mark
    const int row = 1;
    if (selected) h.DragRows(row, row);
    const QImage before = h.Screen();

    // Case folded for the search; the caller's text is the mark.
    QVERIFY(h.view.SetMark(text, "BETA", row, 0, false));
    QCOMPARE(*h.view.GetMarkText(), std::string("BETA"));
    QFontMetrics fm(h.view.ViewFont());
    const int markLeft = fm.horizontalAdvance("alpha ");
    const int markRight = fm.horizontalAdvance("alpha beta");
    const QRect mark(markLeft, row * h.H(), markRight - markLeft, h.H());
    const QRect left(0, row * h.H(), markLeft, h.H());
    QImage image = h.Paint();
    auto rowLook = [&](const QRect& r) {
      return selected ? Inverted(plain.copy(r)) : plain.copy(r);
    };
    QCOMPARE(image.copy(left), rowLook(left));
    QCOMPARE(image.copy(mark), Inverted(rowLook(mark)));
    // The screen shows the new mark without a full repaint being asked for.
    QCOMPARE(h.Screen().copy(mark), Inverted(before.copy(mark)));

    h.view.ClearMark();
    QVERIFY(h.view.GetMarkText() == nullptr);
    QCOMPARE(h.Paint().copy(mark), rowLook(mark));
    QCOMPARE(h.Screen().copy(mark), before.copy(mark));

    // A text the line lacks stays the mark but draws nothing.
    QVERIFY(h.view.SetMark(text, "zeta", row, 0, true));
    QCOMPARE(*h.view.GetMarkText(), std::string("zeta"));
    QCOMPARE(h.Paint().copy(mark), rowLook(mark));
  }

  void longLineIsDrawnToTheRightEdge() {
    ViewHarness h(10);
    QVERIFY(h.Open(MakeLines(3, [](int) { return std::string(4000, 'M'); })));
    auto edgesInked = [&] {
      QImage image = h.Paint();
      const int w = image.width();
      return HasInk(image, QRect(0, h.H(), h.W(), h.H()), Qt::white) &&
             HasInk(image, QRect(w - 2 * h.W(), h.H(), 2 * h.W(), h.H()), Qt::white);
    };
    QVERIFY(edgesInked());
    h.view.ScrollColumns(300);
    QCOMPARE(h.view.GetXScroll(), 300 * h.W());
    QVERIFY(edgesInked());
    h.view.ScrollColumns(-1000);
    QCOMPARE(h.view.GetXScroll(), 0);
    QVERIFY(edgesInked());
  }

  // A character the font has no glyph for sends its line through text
  // shaping: the line still draws in full and the mark lands on its word.
  void aLineWithoutGlyphsOfTheFontIsShaped() {
    ViewHarness h(10);
    const std::string line = "abc \xE6\x97\xA5\xE6\x9C\xAC defgh";  // two CJK letters
    QVERIFY(h.Open(line + "\nplain\n"));
    h.view.SetMark(line, "defgh", 0, 0, true);
    const int left = h.view.GetMarkLeft(), right = h.view.GetMarkRight();
    QVERIFY(left > 4 * h.W() && right > left);
    QImage image = h.Paint();
    // Row 0 is selected, so it shows inverted: undo that to find the CJK letters' ink
    // between "abc " and the mark.
    QImage inverted = Inverted(image.copy(0, 0, image.width(), h.H()));
    QVERIFY(HasInk(inverted, QRect(4 * h.W(), 0, left - 4 * h.W(), h.H()), Qt::white));
    // The mark cancels the inversion over "defgh" alone: its top pixel row is white again.
    QVERIFY(AllPixels(image, QRect(left, 0, right - left, 1), Qt::white));
    QVERIFY(AllPixels(image, QRect(right + 1, 0, 3, 1), Qt::black));
  }

  void fontChangeMeasuresAgain() {
    ViewHarness h(10);
    QVERIFY(h.Open(NumberedLines(100), 0, true));
    const int oldHeight = h.H();
    LogFont big = MonoFont(2 * kFontPixels);
    h.view.SetViewFont(&big);
    QVERIFY(h.H() > oldHeight);
    QCOMPARE(h.view.GutterWidth(), 6 * h.W());
    QCOMPARE(h.view.Gutter(), h.view.GutterWidth());
    QCOMPARE(h.view.LinesPerScreen(), h.Viewport()->height() / h.H());
    QCOMPARE(static_cast<int>(h.view.VisibleLines().size()), h.view.LinesPerScreen() + 1);
    QCOMPARE(h.view.ViewLogFont(), big);
  }

  void failedLoadLeavesAnEmptyViewAndBeeps() {
    ViewHarness h(10);
    QVERIFY(h.Open(NumberedLines(100), 50));
    BeepCounter beeps(h.view);
    QSignalSpy titles(&h.view, &CFileView::TitleChanged);
    const std::string missing = h.dir.File("missing.txt");

    QVERIFY(!h.view.OpenFile(missing, 5));
    QCOMPARE(beeps.beep.count, 1);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), QString::fromStdString(missing));
    QCOMPARE(h.view.GetName(), missing);
    QVERIFY(h.view.Document() == nullptr);
    QCOMPARE(h.view.GetLineCount(), LineIndex{1});
    QCOMPARE(h.view.GetTopLine(), LineIndex{0});
    QVERIFY(h.view.VisibleLines().empty());
    QImage image = h.Paint();
    QVERIFY(AllPixels(image, image.rect(), Qt::white));
  }
};

QTEST_MAIN(ViewPaintTest)
#include "view_paint_test.moc"
