// Rows drawn for a device of another resolution than the screen's (a
// printer): metrics, glyph advances and the shapes lines keep must all be
// those of the device the row is drawn on.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "ink.h"
#include "view/row_painter.h"

using namespace pellora;

namespace {

// Compares a RowPainter set up for the screen, with a null device, against one set up for an image
// of 300 dots per inch. Widths, row heights and the ink actually drawn must grow by the ratio of
// the two resolutions. A ShownLine keeps shapes between draws, so the second test passes one line
// from painter to painter and expects the same ink as from a line that was never drawn elsewhere.
constexpr int kPrinterDpi = 300;

QImage Page(int dpi, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // An inch is 0.0254 metres, so 300 dots per inch become 11811 dots per metre.
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  return image;
}

QFont TenPoint() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(10);
  return font;
}

// The page comes by value, so each call draws on its own copy and the caller's stays white; the
// line comes by reference, so the shapes it keeps outlast the call.
int DrawnWidth(const RowPainter& rows, QImage page, ShownLine& line) {
  QPainter painter(&page);
  painter.setPen(Qt::black);
  rows.DrawLine(painter, QPoint(0, 0), line, 0, page.width());
  painter.end();
  return test::InkRight(page);
}

ShownLine Line(const QString& text) {
  ShownLine line;
  line.text = text;
  return line;
}

}  // namespace

class RowPainterTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void measuresAndDrawsAtTheDevicesResolution_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("glyphs of the font") << QStringLiteral("abcdefghij0123456789");
    QTest::newRow("shaped, a character from another font")
        << QStringLiteral("abcdefghij\u4E2D0123456789");
  }
  void measuresAndDrawsAtTheDevicesResolution() {
    QFETCH(QString, text);
    QImage page = Page(kPrinterDpi, 2000, 200);
    RowPainter screen, printer;
    screen.SetFont(TenPoint(), nullptr);
    printer.SetFont(TenPoint(), &page);
    // With a screen of 96 dots per inch the scale is 300 / 96 = 3.125.
    const double scale = double(kPrinterDpi) / QImage(1, 1, QImage::Format_RGB32).logicalDpiX();

    const int chars = static_cast<int>(text.size());
    const double widthRatio =
        double(printer.PrefixWidth(text, chars)) / screen.PrefixWidth(text, chars);
    // The 15 percent leave room for rounding to whole pixels: at a scale of 3.125, ratios from
    // about 2.66 to 3.59 pass, while a painter that ignored its device would give 1.
    QVERIFY2(qAbs(widthRatio - scale) < 0.15 * scale, qPrintable(QString::number(widthRatio)));
    QVERIFY(qAbs(double(printer.RowHeight()) / screen.RowHeight() - scale) < 0.15 * scale);

    // Each painter gets a line of its own, so neither can draw with shapes made for the other.
    ShownLine onScreen = Line(text);
    ShownLine onPaper = Line(text);
    const int screenInk = DrawnWidth(screen, Page(96, 400, 40), onScreen);
    const int paperInk = DrawnWidth(printer, page, onPaper);
    QVERIFY2(qAbs(double(paperInk) / screenInk - scale) < 0.15 * scale,
             qPrintable(QStringLiteral("%1 / %2").arg(paperInk).arg(screenInk)));
  }

  void aLineShapedForTheScreenIsShapedAgainForThePrinter() {
    QImage page = Page(kPrinterDpi, 2000, 200);
    RowPainter screen, printer;
    screen.SetFont(TenPoint(), nullptr);
    printer.SetFont(TenPoint(), &page);
    ShownLine fresh = Line(QStringLiteral("the quick brown fox"));
    const int expected = DrawnWidth(printer, page, fresh);

    ShownLine line = Line(QStringLiteral("the quick brown fox"));
    // The width is not needed here; the call leaves the line with shapes made for the screen.
    DrawnWidth(screen, Page(96, 400, 40), line);
    QCOMPARE(DrawnWidth(printer, page, line), expected);
    // And a painter that takes another font does not keep its old shapes.
    printer.SetFont(TenPoint(), nullptr);
    // Both lines were last drawn with the printer's font, so each has to be shaped again for the
    // two widths to agree.
    QCOMPARE(DrawnWidth(printer, page, line), DrawnWidth(screen, Page(96, 400, 40), fresh));
  }
};

QTEST_MAIN(RowPainterTest)
#include "row_painter_test.moc"
