// The view's print state without a view: the settings a job began with, and
// the print font scaled from the screen the job began on.
#include <QImage>
#include <QTest>

#include "support/temp_dir.h"
#include "view/view_printing.h"
#include "view_harness.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// A page of 300 pixels per inch.
QImage Page300() {
  QImage page(1200, 600, QImage::Format_RGB32);
  // 11811 dots per metre times 0.0254 is 299.9994, which rounds to 300 dots per inch; at that
  // density the page is 4 by 2 inches.
  page.setDotsPerMeterX(11811);
  page.setDotsPerMeterY(11811);
  return page;
}

PrintOptions Options(bool numbers, double margin, int wrap) {
  PrintOptions options;
  options.lineNumbers = numbers;
  options.leftMarginInches = margin;
  options.wrapCol = wrap;
  return options;
}

}  // namespace

class ViewPrintingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theJobKeepsTheSettingsItBeganWith() {
    TempDir dir;
    CFileBuf loaded;
    // 25 characters wrapped at 10 split as 10 + 10 + 5, so the 20 lines make 60 rows, against 20
    // unwrapped.
    const std::string text = MakeLines(20, [](int) { return std::string(25, 'x'); });
    QVERIFY(loaded.Load(dir.Write("doc.txt", text), 8, false));
    const CFileBuf& doc = loaded;
    const QImage page = Page300();
    const PrintOptions began = Options(true, 0.5, 10);
    // Differs from the first set in all three fields, so a value taken from the wrong set shows
    // up.
    const PrintOptions changed = Options(false, 1.0, 0);
    ViewPrinting printing;
    printing.Begin(doc, MonoFont(), 96, began, page, page.height(), {});
    // Paginated at the wrap column it began with, three rows a line.
    const auto pages = [&](int wrap) {
      ListLineLengths lengths(doc.Lines());
      return Paginate(lengths, printing.Job().Painter().RowsPerPage(), wrap).lastPage;
    };
    // With equal page counts the next check could not tell wrapping at 10 from no wrapping.
    QVERIFY(pages(10) > pages(0));
    QCOMPARE(printing.Job().LastPage(), pages(10));
    // While the job runs, the answer must be the same whichever set is passed in.
    for (const PrintOptions& now : {changed, began}) {
      const PrintOptions used = printing.Options(now);
      QCOMPARE(used.lineNumbers, true);
      QCOMPARE(used.leftMarginInches, 0.5);
      QCOMPARE(used.wrapCol, 10);
    }
    // Once the job has ended, the caller's own settings come back unchanged.
    printing.End();
    const PrintOptions after = printing.Options(changed);
    QCOMPARE(after.lineNumbers, false);
    QCOMPARE(after.leftMarginInches, 1.0);
    QCOMPARE(after.wrapCol, 0);
  }

  void thePrintFontIsScaledFromTheScreenOfTheJob() {
    TempDir dir;
    CFileBuf doc;
    QVERIFY(doc.Load(dir.Write("doc.txt", "W\n"), 8, false));
    const QImage page = Page300();
    ViewPrinting printing;
    // At 150 the font doubles; at 96 it grows 3.125 times. The expected size multiplies before
    // dividing, since 300 / 96 in integers would be cut to 3.
    for (int screenDpi : {96, 150}) {
      printing.Begin(doc, MonoFont(), screenDpi, {}, page, page.height(), {});
      QCOMPARE(printing.PrintFont(MonoFont(), page).pixelSize(), kFontPixels * 300 / screenDpi);
      // The font the job paints its rows with must agree with the one PrintFont returns.
      QCOMPARE(printing.Job().Painter().Rows().Font().pixelSize(), kFontPixels * 300 / screenDpi);
      printing.End();
    }
  }
};

QTEST_MAIN(ViewPrintingTest)
#include "view_printing_test.moc"
