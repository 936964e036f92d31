// Printed pages read back from a PDF: numbers, wrapped rows, lines cut across
// pages and the header.
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <string>
#include <vector>

#include "ink.h"
#include "pdf_text.h"
#include "support/temp_dir.h"
#include "view/print_painter.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// Prints small documents and checks the text or the ink that comes out. Print takes bytes through
// the whole chain: CFileBuf loads them, Begin fits the font to the printer, Paginate divides the
// lines by the resulting rows per page, and one PrintPage call per page fills a PDF whose text
// PdfPages reads back. The rows per page travel with the page texts, so tests work out where pages
// break instead of fixing a number that depends on the font. The margin test draws on an image
// instead, because it needs positions in pixels.
struct Printout {
  PageTexts pages;
  std::int64_t rowsPerPage = 0;
};

// A document that fails to load gives no pages and zero rows per page, which the size checks of
// the tests then report.
Printout Print(const TempDir& dir, const std::string& bytes, const PrintOptions& options) {
  CFileBuf doc;
  const std::string source = dir.Write("doc.txt", bytes);
  if (!doc.Load(source, 0, false)) return {};
  const QString pdf = QString::fromStdString(dir.File("out.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(8);

  PrintPainter print;
  const QRect area(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize());
  // Begin comes before Paginate, which needs the rows per page that follow from the font, the
  // device and the height.
  print.Begin(font, &printer, area.height());
  ListLineLengths lengths(doc.Lines());
  const Pagination pages = Paginate(lengths, print.RowsPerPage(), options.wrapCol);
  QPainter painter(&printer);
  for (std::int64_t p = 1; p <= pages.lastPage; ++p) {
    // A printer already stands on its first page when painting begins, so a break before page 1
    // would leave an empty sheet.
    if (p > 1) printer.newPage();
    print.PrintPage(painter, area, printer.logicalDpiX(), doc, pages, p, options);
  }
  // Ending the painter finishes the PDF, so it has to happen before PdfPages opens the file.
  painter.end();

  Printout out;
  out.rowsPerPage = print.RowsPerPage();
  out.pages = PdfPages(pdf);
  return out;
}

QString Repeat(char c, int n) {
  return QString(n, QChar(c));
}

}  // namespace

class PrintPainterTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void numbersOnceAndWrappedRows() {
    TempDir dir;
    PrintOptions options;
    options.lineNumbers = true;
    options.leftMarginInches = 0.5;
    options.wrapCol = 80;
    // 200 characters wrapped at 80 make rows of 80, 80 and 40; a letter for each row shows that
    // the cuts fall in the right places.
    const std::string wide = std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c');
    Printout out = Print(dir, "alpha\n" + wide + "\n\nomega\n", options);
    QCOMPARE(out.pages.size(), std::size_t{1});
    // Only the first row of a wrapped line carries its number, and an empty line still takes a row
    // with its number.
    const QStringList expected{
        "1 alpha", "2 " + Repeat('a', 80), Repeat('b', 80), Repeat('c', 40), "3", "4 omega"};
    QCOMPARE(out.pages[0], expected);
  }

  void aLineLongerThanAPageGoesOnOverTheNextPages() {
    TempDir dir;
    PrintOptions options;
    options.lineNumbers = true;
    options.wrapCol = 10;
    // Needs the rows of a page and 5 more; the short first line sends it to page 2.
    Printout probe = Print(dir, "x\n", options);
    const std::int64_t rows = probe.rowsPerPage;
    QVERIFY(rows > 5);
    // At 10 columns a row this fills rows + 5 rows: with 60 rows to a page, 650 characters make 65
    // rows.
    const std::string tall(static_cast<std::size_t>(10 * (rows + 5)), 'x');
    Printout out = Print(dir, "first\n" + tall + "\nlast\n", options);
    QCOMPARE(out.pages.size(), std::size_t{3});
    // The tall line does not start in the space left under the first one, although it cannot fit
    // on a single page either.
    QCOMPARE(out.pages[0], QStringList{"1 first"});
    QCOMPARE(out.pages[1].size(), rows);
    QCOMPARE(out.pages[1].front(), "2 " + Repeat('x', 10));
    QCOMPARE(out.pages[1].back(), Repeat('x', 10));
    // The 5 rows left over open page 3, and the next line follows them on the same page.
    QStringList third(5, Repeat('x', 10));
    third << "3 last";
    QCOMPARE(out.pages[2], third);
  }

  void leftMarginInInchesOfTheDevice() {
    // Half an inch at 300 pixels per inch; the text after a gutter of 7
    // average widths, "1" of "%6d " in its sixth place.
    TempDir dir;
    CFileBuf doc;
    QVERIFY(doc.Load(dir.Write("doc.txt", "W\n"), 0, false));
    QImage page(1200, 400, QImage::Format_RGB32);
    // 11811 dots per metre times 0.0254 is 300 dots per inch.
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(8);
    PrintPainter print;
    print.Begin(font, &page, page.height());
    ListLineLengths lengths(doc.Lines());
    const Pagination pages = Paginate(lengths, print.RowsPerPage(), 0);
    const int ave = print.Rows().AveCharWidth();
    for (bool numbers : {false, true}) {
      page.fill(Qt::white);
      PrintOptions options;
      options.leftMarginInches = 0.5;
      options.lineNumbers = numbers;
      QPainter painter(&page);
      print.PrintPage(painter, page.rect(), 300, doc, pages, 1, options);
      painter.end();
      const int left = InkLeft(page);
      // The margin is 0.5 * 300 = 150 pixels; with numbers, five blanks stand before the digit, so
      // the ink starts five widths later.
      const int expected = numbers ? 150 + 5 * ave : 150;
      QVERIFY2(left >= expected && left < expected + ave, qPrintable(QString::number(left)));
      if (numbers) {
        // The copy begins where the gutter ends, so the W must have its first ink within one
        // character width of the copy's left edge.
        QImage text = page.copy(150 + 7 * ave, 0, page.width() - 150 - 7 * ave, page.height());
        const int textLeft = InkLeft(text);
        QVERIFY2(textLeft >= 0 && textLeft < ave, qPrintable(QString::number(textLeft)));
      }
    }
  }

  void headerOnEveryPageWithTheDateAndPageWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");  // the header of page 1
    QTest::newRow("short") << "C:\\DOCS\\A.TXT"
                           << "file:C:\\DOCS\\A.TXT 7/4/1994 9:5:30 page:1";
    const QString longName = "/" + Repeat('d', 300) + "/end.txt";
    // The name has over 300 characters, so the header keeps only its two ends; the date and page
    // number stay whole.
    QTest::newRow("longer than the page")
        << longName << "file:/ddd ... end.txt 7/4/1994 9:5:30 page:1";
  }
  void headerOnEveryPageWithTheDateAndPageWhole() {
    QFETCH(QString, name);
    QFETCH(QString, first);
    TempDir dir;
    PrintOptions options;
    options.headerName = name.toStdString();
    // The fields of tm count years from 1900 and months from 0, so 94 and 6 mean July 1994.
    options.modified.tm_year = 94;
    options.modified.tm_mon = 6;
    options.modified.tm_mday = 4;
    options.modified.tm_hour = 9;
    options.modified.tm_min = 5;
    options.modified.tm_sec = 30;
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\n";
    Printout out = Print(dir, lines, options);
    QVERIFY(out.pages.size() >= 2);
    const QString header = out.pages[0].front();
    // How much of a long name survives depends on the page width, so only the text on either side
    // of the gap is compared.
    if (first.contains(" ... ")) {
      const QStringList ends = first.split(" ... ");
      QVERIFY2(header.startsWith(ends[0]) && header.contains("...") && header.endsWith(ends[1]),
               qPrintable(header));
    } else {
      QCOMPARE(header, first);
    }
    QCOMPARE(out.pages[0][1], "line 0");
    QVERIFY2(out.pages[1].front().endsWith("9:5:30 page:2"), qPrintable(out.pages[1].front()));
    // Lines count from 0, so page 1 ends with line rowsPerPage - 1; the header row is not among
    // the rows counted.
    QCOMPARE(out.pages[1][1], QStringLiteral("line %1").arg(out.rowsPerPage));
  }
};

QTEST_MAIN(PrintPainterTest)
#include "print_painter_test.moc"
