#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QtTest>

#include "frame_fixture.h"
#include "panes/command_table.h"
#include "panes/toolbar_images.h"

using namespace pellora;

namespace {

// The image as a screen of twice the ratio would show an image drawn for one.
QImage ScaledUp(const QPixmap& single) {
  return single.toImage()
      .scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// Runs with QT_SCALE_FACTOR=2: a screen of device-pixel ratio 2.
class HighRatioTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void toolbarButtonsAreDrawnAtTheScreensRatio() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    QCOMPARE(frame.devicePixelRatio(), 2.0);
    int buttons = 0;
    for (QAction* action : frame.ToolBar()->actions()) {
      auto* button = qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(action));
      if (!button || action->isSeparator()) continue;
      // What the button paints: its icon at its size and the screen's ratio.
      const QPixmap shown = button->icon().pixmap(button->iconSize(), button->devicePixelRatio());
      const QString what = action->toolTip();
      QCOMPARE(button->iconSize(), kToolbarImageSize);
      QVERIFY2(shown.size() == QSize(32, 30), qPrintable(what));
      const QImage drawn = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      // The button's own image, drawn for the ratio rather than scaled up.
      const int image = ToolbarImageIndex(action->data().toInt());
      QVERIFY2(image >= 0, qPrintable(what));
      const QImage atRatio =
          ToolbarImage(image, 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      QVERIFY2(drawn == atRatio, qPrintable(what));
      QVERIFY2(drawn != ScaledUp(ToolbarImage(image)), qPrintable(what));
      ++buttons;
    }
    QCOMPARE(buttons, kToolbarImageCount);
  }

  void windowIconHasTheDevicePixels() {
    const QPixmap icon = AppIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(icon.size(), QSize(64, 64));
    QImage drawn = icon.toImage();
    drawn.setDevicePixelRatio(1.0);
    QCOMPARE(drawn, AppIcon().pixmap(QSize(64, 64), 1.0).toImage());
  }
};

QTEST_MAIN(HighRatioTest)
#include "high_ratio_test.moc"
