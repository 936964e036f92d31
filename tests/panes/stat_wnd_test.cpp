/*
 * Renders the status window to an image and probes single pixels to check its frame and text, then
 * checks which mouse button sends its request. The painting tests use grab(), which works on a
 * widget that was never shown, while the mouse test shows the window first. The expected inset is
 * the smaller side divided by ten in whole numbers.
 */
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include "fixed_font.h"
#include "panes/stat_wnd.h"

using pellora::CStatWnd;

namespace {

const QRgb kLightGray = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGray = qRgb(128, 128, 128);

}  // namespace

class StatWndTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { pellora::test::UseFixedFont(); }

  void FrameIsInsetByATenthOfTheSmallerSide_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("inset");
    QTest::newRow("300x40 uses the height") << 300 << 40 << 4;
    QTest::newRow("45x45 equal tenths take the height") << 45 << 45 << 4;
    QTest::newRow("25x300 uses the width") << 25 << 300 << 2;
    // 8 / 10 is 0 in integer division, so the frame fills the whole client area.
    QTest::newRow("8x30 under 10 px is not inset") << 8 << 30 << 0;
  }

  void FrameIsInsetByATenthOfTheSmallerSide() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, inset);
    const QRect client(0, 0, width, height);
    QCOMPARE(CStatWnd::FrameRect(client), client.adjusted(inset, inset, -inset, -inset));

    CStatWnd wnd;
    wnd.resize(width, height);
    // RGB32 pixels read back with full alpha, as qRgb() values have, so the two can be compared
    // directly.
    const QImage shot = wnd.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Probing halfway along each side keeps clear of the corners, where two lines meet.
    const int midX = width / 2, midY = height / 2;
    // White left and top lines on the frame's first column and row.
    QCOMPARE(shot.pixel(inset, midY), kWhite);
    QCOMPARE(shot.pixel(midX, inset), kWhite);
    QCOMPARE(shot.pixel(inset + 1, midY), kLightGray);
    // Gray right and bottom lines just outside the filled area, which for an
    // uninset frame lies outside the window.
    const int right = width - inset, bottom = height - inset;
    // For 300x40 the filled area covers columns 4 to 295, the gray line is on 296 and the
    // background resumes on 297. For 8x30 the line would be on column 8, past the last column of
    // the image.
    if (inset > 0) {
      QCOMPARE(shot.pixel(inset - 1, midY), kLightGray);
      QCOMPARE(shot.pixel(right, midY), kGray);
      QCOMPARE(shot.pixel(midX, bottom), kGray);
      QCOMPARE(shot.pixel(right + 1, midY), kLightGray);
    }
    QCOMPARE(shot.pixel(right - 1, midY), kLightGray);
    QCOMPARE(shot.pixel(midX, bottom - 1), kLightGray);
  }

  void TextIsDrawnCentred() {
    CStatWnd wnd;
    wnd.resize(300, 40);
    wnd.SetText(QStringLiteral("/home/user/src/"));
    const QImage shot = wnd.grab().toImage();
    QRect ink;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        // The background (192) and the gray lines (128) are both lighter than 80, so only dark
        // text pixels widen the rectangle.
        if (qGray(shot.pixel(x, y)) < 80) ink |= QRect(x, y, 1, 1);
      }
    }
    QVERIFY(!ink.isEmpty());
    QVERIFY(qAbs(ink.center().x() - 150) <= 2);
    // The ink box depends on the shapes of the letters and not on the line height, hence the wider
    // vertical tolerance.
    QVERIFY(qAbs(ink.center().y() - 20) <= 3);
  }

  void RightButtonReleaseRequestsChangeDirectory() {
    CStatWnd wnd;
    wnd.resize(200, 30);
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    QSignalSpy spy(&wnd, &CStatWnd::ChangeDirectoryRequested);
    QTest::mousePress(&wnd, Qt::RightButton);
    // The request belongs to the release; the press alone must not send it.
    QCOMPARE(spy.count(), 0);
    QTest::mouseRelease(&wnd, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(&wnd, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
  }
};

QTEST_MAIN(StatWndTest)
#include "stat_wnd_test.moc"
