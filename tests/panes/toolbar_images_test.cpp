/*
 * Renders the toolbar images one by one and checks that each has the toolbar size, a partly
 * transparent ground and a look of its own, then checks the sizes the application icon offers.
 */
#include <QImage>
#include <QtTest>

#include "panes/toolbar_images.h"

class ToolbarImagesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void SixteenDistinctImagesOnTransparentGround() {
    QList<QImage> seen;
    for (int i = 0; i < pellora::kToolbarImageCount; ++i) {
      const QImage image = pellora::ToolbarImage(i).toImage();
      QCOMPARE(image.size(), QSize(16, 15));
      QVERIFY(image.hasAlphaChannel());
      int opaque = 0;
      for (int y = 0; y < image.height(); ++y) {
        // The comparison adds 1 for a fully opaque pixel and 0 otherwise, so half-transparent
        // edges do not count.
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
      }
      QVERIFY2(opaque > 10, qPrintable(QStringLiteral("image %1 is nearly empty").arg(i)));
      // 16 * 15 = 240 is the whole image, so at least one pixel must not be opaque.
      QVERIFY2(opaque < 16 * 15, qPrintable(QStringLiteral("image %1 has no ground").arg(i)));
      QVERIFY2(!seen.contains(image), qPrintable(QStringLiteral("image %1 repeats").arg(i)));
      seen.append(image);
    }
  }

  void AppIconHasTheDesktopSizes() {
    const QList<QSize> sizes = pellora::AppIcon().availableSizes();
    for (int s : {16, 32, 48, 64, 128, 256}) QVERIFY(sizes.contains(QSize(s, s)));
  }
};

QTEST_MAIN(ToolbarImagesTest)
#include "toolbar_images_test.moc"
