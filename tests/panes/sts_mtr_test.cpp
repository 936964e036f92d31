/*
 * Tests a status bar with a progress meter by grabbing the screen and counting green pixels for
 * the meter and dark ones for text. Show builds a new bar of a given width with known texts in
 * both panes. The tests then call SetPercent or SetPaneText and compare the grabbed pixels, or the
 * text the bar reports, with the rectangles from PaneRect. Pane 0 holds the message and the meter,
 * pane 1 the file position.
 */
#include <QImage>
#include <QScreen>
#include <QtTest>

#include "fixed_font.h"
#include "panes/sts_mtr.h"

using pellora::CStsMtr;

namespace {

const QRgb kGreen = qRgb(0, 255, 0);

// What the bar shows on screen now, without letting pending paints run:
// SetPercent must have painted by itself.
QImage Screen(CStsMtr& bar) {
  // Rendering the widget into an image would paint it afresh and hide a missing repaint, so the
  // screen itself is read. Pane rectangles are used on the image unscaled, which holds at a device
  // pixel ratio of 1.
  return bar.screen()->grabWindow(bar.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

int GreenInRow(const QImage& image, int y) {
  int count = 0;
  for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == kGreen;
  return count;
}

// Pixels much darker than the background inside a pane: its text.
int InkIn(const QImage& image, const QRect& pane) {
  int count = 0;
  // The two outermost pixels on each side are left out, so that a pane's border is not taken for
  // text.
  for (int y = pane.top() + 2; y < pane.bottom() - 1; ++y) {
    for (int x = pane.left() + 2; x < pane.right() - 1; ++x) {
      // Neither the meter nor the grey border counts as ink: qGray gives 127 for pure green and
      // 128 for the border grey.
      count += qGray(image.pixel(x, y)) < 100;
    }
  }
  return count;
}

}  // namespace

class StsMtrTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<CStsMtr> m_bar;

  void Show(int width) {
    m_bar = std::make_unique<CStsMtr>();
    QWidget& widget = *m_bar;  // sizeHint is public there
    m_bar->resize(width, widget.sizeHint().height());
    m_bar->SetPaneText(0, QStringLiteral("Ready"));
    m_bar->SetPaneText(1, QStringLiteral("file.txt[1/20]"));
    m_bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
    // Screen runs no pending paints, so the first paint has to reach the screen here.
    QTest::qWait(20);
  }

 private Q_SLOTS:
  void initTestCase() { pellora::test::UseFixedFont(); }
  void cleanup() { m_bar.reset(); }

  void IdleBarShowsBothPanes() {
    Show(900);
    const QImage shot = Screen(*m_bar);
    QVERIFY(InkIn(shot, m_bar->PaneRect(0)) > 0);
    QVERIFY(InkIn(shot, m_bar->PaneRect(1)) > 0);
    QCOMPARE(m_bar->PaneRect(1).width(), m_bar->IndicatorWidth());
    QCOMPARE(GreenInRow(shot, m_bar->PaneRect(0).center().y()), 0);
  }

  void LongPathKeepsPositionWholeAndLosesItsMiddle() {
    Show(900);
    QString path = QStringLiteral("/usr/include/x86_64-linux-gnu/qt6");
    for (int i = 0; i < 12; ++i) path += QStringLiteral("/directory%1").arg(i);
    path += QStringLiteral("/QtWidgets/qtreewidget.h");
    const QString position = QStringLiteral("[208/35000]");
    m_bar->SetPaneText(1, path + position);
    // Only the drawn text is shortened; the pane keeps the whole string.
    QCOMPARE(m_bar->PaneText(1), path + position);
    const QString shown = m_bar->ShownPaneText(1);
    QVERIFY2(m_bar->fontMetrics().horizontalAdvance(shown) < m_bar->PaneRect(1).width(),
             qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("/qtreewidget.h") + position), qPrintable(shown));
    QVERIFY2(shown.startsWith(QStringLiteral("/usr/include/")), qPrintable(shown));
    // U+2026 is the ellipsis that stands for the part left out.
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    // A text that fits is drawn as it is.
    m_bar->SetPaneText(1, QStringLiteral("/tmp/a[b].txt[1/20]"));
    QCOMPARE(m_bar->ShownPaneText(1), QStringLiteral("/tmp/a[b].txt[1/20]"));
  }

  void StatusTipShowsInMessagePane() {
    Show(900);
    m_bar->showMessage(QStringLiteral("Open an existing document"));
    QCOMPARE(m_bar->PaneText(0), QStringLiteral("Open an existing document"));
    m_bar->clearMessage();
    // The message covers the pane's own text only for a time, and "Ready" comes back when it is
    // cleared.
    QCOMPARE(m_bar->PaneText(0), QStringLiteral("Ready"));
  }

  void OneThenZeroBlanksMessageWithoutBar() {
    Show(900);
    const QRect pane = m_bar->PaneRect(0);
    m_bar->SetPercent(1);
    QImage shot = Screen(*m_bar);
    QCOMPARE(InkIn(shot, pane), 0);
    QCOMPARE(GreenInRow(shot, pane.center().y()), 0);
    m_bar->SetPercent(0);
    shot = Screen(*m_bar);
    QCOMPARE(InkIn(shot, pane), 0);
    QCOMPARE(GreenInRow(shot, pane.center().y()), 0);
    QVERIFY(InkIn(shot, m_bar->PaneRect(1)) > 0);
    // The blank is the pane's real text now: going back to 0 does not bring "Ready" back.
    QCOMPARE(m_bar->PaneText(0), QStringLiteral(" "));
  }

  void RisingSequenceDrawsBarFromSecondValue() {
    Show(900);
    const QRect pane = m_bar->PaneRect(0);
    const int inner = pane.width() - 1;
    const int row = pane.center().y();
    m_bar->SetPercent(0);
    // The 0 before it does not count as a first value. 5 only blanks the message, and 15 is the
    // first value that draws.
    m_bar->SetPercent(5);
    QImage shot = Screen(*m_bar);
    QCOMPARE(GreenInRow(shot, row), 0);
    QCOMPARE(InkIn(shot, pane), 0);
    for (int percent = 15; percent <= 105; percent += 10) {
      // The loop gives 15, 25 and so on to 95, then 105, which is cut to 100 so that the full bar
      // is tested too.
      const int n = std::min(percent, 100);
      m_bar->SetPercent(n);
      shot = Screen(*m_bar);
      QCOMPARE(GreenInRow(shot, row), n * inner / 100);
      QCOMPARE(shot.pixel(pane.left() + 1, row), kGreen);
      // Bar rows: inside the pane's top and bottom border lines.
      QCOMPARE(shot.pixel(pane.left() + 1, pane.top()) == kGreen, false);
      QCOMPARE(shot.pixel(pane.left() + 1, pane.top() + 1), kGreen);
      QCOMPARE(shot.pixel(pane.left() + 1, pane.bottom() - 1), kGreen);
      QCOMPARE(shot.pixel(pane.left() + 1, pane.bottom()) == kGreen, false);
      // What the meter does not repaint stays as it was drawn.
      QVERIFY(InkIn(shot, m_bar->PaneRect(1)) > 0);
      // The bar starts one pixel right of the pane's left edge. At 100 it is width minus 1 pixels
      // long and covers the right border column, so the white border is expected only below 100.
      if (n < 100) QCOMPARE(shot.pixel(pane.right(), row), qRgb(255, 255, 255));
    }
    m_bar->SetPercent(0);
    shot = Screen(*m_bar);
    QCOMPARE(GreenInRow(shot, row), 0);
    QCOMPARE(InkIn(shot, pane), 0);
    QCOMPARE(shot.pixel(pane.left(), row), qRgb(128, 128, 128));
    QVERIFY(InkIn(shot, m_bar->PaneRect(1)) > 0);
  }

  void NarrowBarKeepsHalfForTheMessage() {
    const int blanks = QFontMetrics(QApplication::font()).horizontalAdvance(QString(108, ' '));
    // The widest of the three has room for the position pane's full width, which equals 108
    // blanks. The narrower ones make the panes share what there is.
    for (int width : {240, blanks, 2 * blanks + 40}) {
      Show(width);
      const QRect message = m_bar->PaneRect(0), position = m_bar->PaneRect(1);
      QVERIFY2(message.width() >= position.width(), qPrintable(QString::number(width)));
      QVERIFY(!message.intersects(position));
      QVERIFY(position.right() < width);
      if (width > 2 * blanks + 10) QCOMPARE(position.width(), blanks);
      // The message shows whole where the bar has room for it.
      QVERIFY(message.width() > m_bar->fontMetrics().horizontalAdvance(QStringLiteral("Ready")));
    }
  }

  void HalfOf302PixelPaneIs150() {
    // The bar's width that leaves the message pane 302 pixels.
    CStsMtr probe;
    int width = 302;
    // The message pane cannot be wider than the bar, so the search starts at 302 and widens the
    // bar a pixel at a time.
    for (probe.resize(width, 30); probe.PaneRect(0).width() < 302; probe.resize(++width, 30)) {
    }
    Show(width);
    QCOMPARE(m_bar->PaneRect(0).width(), 302);
    // The first value draws no bar, so one is spent before the 50 that is measured.
    m_bar->SetPercent(1);
    m_bar->SetPercent(50);
    // The bar has 302 - 1 = 301 pixels to fill, and 50 * 301 / 100 is cut down to 150.
    QCOMPARE(GreenInRow(Screen(*m_bar), m_bar->PaneRect(0).center().y()), 150);
  }
};

QTEST_MAIN(StsMtrTest)
#include "sts_mtr_test.moc"
