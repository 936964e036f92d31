// The view's print job read back from PDF: pages and their starts, the
// header from the file on disk, the left margin, and a preview that draws
// only the pages it shows.
#include <fcntl.h>
#include <sys/stat.h>

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <ctime>
#include <filesystem>

#include "dialogs/print_preview_dlg.h"
#include "ink.h"
#include "pdf_text.h"
#include "support/modal_driver.h"
#include "view_harness.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// The page breaks expected below rest on this number: 59 lines of text to a page put L60 at the
// top of page 2 and L119 on page 3. A change here also changes the expected lists and the
// preview's 339 pages.
constexpr int kRowsOnPage = 61;  // page height / row height: 60 print lines, 59 of text

// A PDF printer of 72 pixels per inch, so that points are pixels and the
// page can be made an exact number of rows high.
class PdfPrinter {
 public:
  // Full page off with zero margins leaves the whole page printable, so the height given in
  // SetRows is all there for rows.
  explicit PdfPrinter(const TempDir& dir) : pdf(QString::fromStdString(dir.File("out.pdf"))) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(72);
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  // Pages of rows print rows of the view's font high.
  void SetRows(CFileView& view, int rows) {
    // This job is begun and ended only to learn how high the view's rows are on this printer. The
    // 1000 serves just this measuring, as the real page height depends on h.
    view.OnBeginPrinting(printer, 1000);
    const int h = view.Job().Painter().Rows().RowHeight();
    view.OnEndPrinting();
    // At 72 pixels per inch, rows * h points hold exactly that many rows. ExactMatch keeps Qt from
    // taking a standard paper size that is merely close, which would change the count.
    printer.setPageSize(
        QPageSize(QSizeF(595, rows * h), QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  // Reads what the file holds now, so the job must have ended, and a second job on the same
  // printer overwrites the first one's pages.
  PageTexts Pages() const { return PdfPages(pdf); }

  QString pdf;
  QPrinter printer{QPrinter::HighResolution};
};

std::string NumberedText(int n) {
  // MakeLines counts from 0 and the text from 1, so NumberedText(2) is L1 and L2, in step with
  // Numbered(1, 2).
  return MakeLines(n, [](int i) { return "L" + std::to_string(i + 1); });
}

// A shown view of numbered lines that prints to a PDF printer of 61 rows.
struct PrintingView {
  // A failed QVERIFY in here would leave the constructor but not the test, so the result goes into
  // opened for the tests to check.
  PrintingView(int lines, bool numbers, bool header) {
    opened = h.Open(NumberedText(lines));
    // Comes after Open, which sets options of its own and would overwrite these.
    h.view.SetOptions({.lineNumbers = numbers, .tabSize = 8, .header = header});
    pdf.SetRows(h.view, kRowsOnPage);
    h.view.SetPrinter(&pdf.printer);
  }
  ViewHarness h;
  PdfPrinter pdf{h.dir};
  bool opened = false;
};

QStringList Numbered(int from, int to) {
  QStringList lines;
  for (int i = from; i <= to; ++i) lines << QStringLiteral("L%1").arg(i);
  return lines;
}

// The file's modification time set as touch -d "1994-07-04 09:05:30" would.
bool SetModified(const std::string& path) {
  // tm_year counts from 1900 and tm_mon from 0, so 94 and 6 mean July 1994.
  std::tm t{};
  t.tm_year = 94;
  t.tm_mon = 6;
  t.tm_mday = 4;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 30;
  // With -1 mktime works out daylight saving time itself; a wrong fixed value could shift the
  // hour.
  t.tm_isdst = -1;
  const timespec when{std::mktime(&t), 0};
  // utimensat takes the access time first and the modification time second; both get the same
  // value.
  const timespec times[2] = {when, when};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace

class PrintJobTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void pagesOfTheDocument_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<QList<QStringList>>("pages");
    // 118 is twice 59: the second page is filled to its last row, and no empty third page may
    // follow.
    QTest::newRow("118 lines fill two pages")
        << QByteArray::fromStdString(NumberedText(118)) << 0 << false
        << QList<QStringList>{Numbered(1, 59), Numbered(60, 118)};
    QTest::newRow("119 lines leave the last on a third")
        << QByteArray::fromStdString(NumberedText(119)) << 0 << false
        << QList<QStringList>{Numbered(1, 59), Numbered(60, 118), {"L119"}};
    // 200 letters without a blank: a wrap at 80 gives rows of 80, 80 and 40, each told by its
    // letter.
    const std::string wide = std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c');
    QTest::newRow("wrapped at 80, an empty line one row")
        << QByteArray::fromStdString(wide + "\n\nend\n") << 80 << true
        << QList<QStringList>{
               {"1 " + QString(80, 'a'), QString(80, 'b'), QString(40, 'c'), "2", "3 end"}};
    // 57 short lines leave two rows: the 3-row line goes to the next page.
    QTest::newRow("a wrapped line that does not fit waits for the next page")
        << QByteArray::fromStdString(NumberedText(57) + wide + "\n") << 80 << false
        << QList<QStringList>{Numbered(1, 57),
                              {QString(80, 'a'), QString(80, 'b'), QString(40, 'c')}};
  }
  void pagesOfTheDocument() {
    QFETCH(QByteArray, text);
    QFETCH(int, wrap);
    QFETCH(bool, numbers);
    QFETCH(QList<QStringList>, pages);
    ViewHarness h;
    QVERIFY(h.Open(text.toStdString()));
    h.view.SetOptions({.lineNumbers = numbers, .tabSize = 8, .header = true, .lineWrapCol = wrap});
    PdfPrinter pdf(h.dir);
    pdf.SetRows(h.view, kRowsOnPage);
    QVERIFY(h.view.OnBeginPrinting(pdf.printer, CFileView::PrintArea(pdf.printer).height()));
    QCOMPARE(h.view.Job().PrintLines(), 60);
    h.view.OnEndPrinting();
    // Header off: the page holds text only.
    h.view.SetOptions({.lineNumbers = numbers, .tabSize = 8, .lineWrapCol = wrap});
    // From page 1 with 0 as the last page prints the document to its end.
    QVERIFY(h.view.PrintPages(pdf.printer, 1, 0));
    const PageTexts printed = pdf.Pages();
    QCOMPARE(QList<QStringList>(printed.begin(), printed.end()), pages);
    // -1 is the value while no job is under way, so PrintPages has ended its job.
    QCOMPARE(h.view.Job().LastPage(), -1);
  }

  void anEmptyClipboardDocumentIsOneBlankPage() {
    ViewHarness h;
    InMemoryClipboard clipboard;
    clipboard.SetText(std::string(1, '\0'));
    Services services = h.view.GetServices();
    services.clipboard = &clipboard;
    h.view.SetServices(services);
    h.view.PasteIntoEmpty();
    QVERIFY(h.view.Document());
    QCOMPARE(h.view.Document()->GetLineCount(), 0);
    // Numbers and header are both on, yet the page must stay blank: there is no line to number,
    // and the text came from no file.
    h.view.SetOptions({.lineNumbers = true, .tabSize = 8, .leftMargin = 0.5f, .header = true});
    PdfPrinter pdf(h.dir);
    QVERIFY(h.view.PrintPages(pdf.printer, 1, 0));
    const PageTexts printed = pdf.Pages();
    QCOMPARE(printed.size(), std::size_t{1});
    QVERIFY2(printed[0].isEmpty(), qPrintable(printed[0].join('|')));
  }

  void headerFromTheFileOnDisk_data() {
    QTest::addColumn<bool>("removed");
    QTest::newRow("file there") << false;
    QTest::newRow("file gone since loading") << true;
  }
  void headerFromTheFileOnDisk() {
    QFETCH(bool, removed);
    PrintingView p(100, false, true);
    QVERIFY(p.opened);
    const std::string path = p.h.dir.File("doc.txt");
    QVERIFY(SetModified(path));
    // Removed only after loading: the text must still print, but without the header.
    if (removed) std::filesystem::remove(path);
    QVERIFY(p.h.view.PrintPages(p.pdf.printer, 1, 0));
    const PageTexts printed = p.pdf.Pages();
    const QString name = QString::fromStdString(path);
    if (removed) {
      QCOMPARE(printed.size(), std::size_t{2});
      QCOMPARE(printed[0].front(), "L1");
      return;
    }
    // The header's two rows come on top of the page's 59 rows of text.
    QCOMPARE(printed.size(), std::size_t{2});
    // The date and time have no leading zeros: 09:05:30 prints as 9:5:30. PdfPages drops blank
    // rows, so L1 follows the header at index 1.
    QCOMPARE(printed[0].front(), "file:" + name + " 7/4/1994 9:5:30 page:1");
    QCOMPARE(printed[0][1], "L1");
    QCOMPARE(printed[0].back(), "L59");
    QCOMPARE(printed[1].front(), "file:" + name + " 7/4/1994 9:5:30 page:2");
    QCOMPARE(printed[1][1], "L60");
  }

  void leftMarginAndFontAtTheDevicesResolution() {
    // Half an inch at 300 pixels per inch is 150 pixels; the 13-pixel screen
    // font is 13 * 300 / screen dpi pixels there.
    ViewHarness h;
    QVERIFY(h.Open("W\n"));
    QImage page(1200, 600, QImage::Format_RGB32);
    // 11811 dots per metre times 0.0254 is 299.9994, which rounds to 300 per inch.
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    const int screenDpi = h.view.logicalDpiY();
    for (bool numbers : {false, true}) {
      h.view.SetOptions({.lineNumbers = numbers, .tabSize = 8, .leftMargin = 0.5f});
      QVERIFY(h.view.OnBeginPrinting(page, page.height()));
      // The division is in whole numbers: on a screen of 96 dpi, 13 * 300 / 96 gives 40.
      QCOMPARE(h.view.PrintFont(page).pixelSize(), kFontPixels * 300 / screenDpi);
      const int ave = h.view.Job().Painter().Rows().AveCharWidth();
      // InkLeft takes anything but white for ink, so the page is cleared for each pass.
      page.fill(Qt::white);
      QPainter painter(&page);
      QVERIFY(h.view.OnPrepareDC(1));
      QVERIFY(!h.view.OnPrepareDC(2));
      h.view.OnPrint(painter, page.rect(), 300, 1);
      painter.end();
      h.view.OnEndPrinting();
      // The "1" of "%6d " in its sixth place.
      const int expected = numbers ? 150 + 5 * ave : 150;
      const int left = InkLeft(page);
      // A glyph may begin a little inside its cell, so the ink may start up to one character width
      // late, but not early.
      QVERIFY2(left >= expected && left < expected + ave, qPrintable(QString::number(left)));
    }
  }

  void aPrinterThatCannotStartIsNoSuccess() {
    ViewHarness h;
    QVERIFY(h.Open("L1\n"));
    PdfPrinter pdf(h.dir);
    // The directory does not exist, so the output file cannot be created.
    pdf.printer.setOutputFileName(QString::fromStdString(h.dir.File("missing/out.pdf")));
    QVERIFY(!h.view.PrintPages(pdf.printer, 1, 0));
    QCOMPARE(h.view.Job().LastPage(), -1);
  }

  void printDialogPrintsTheChosenRange() {
    PrintingView p(150, false, false);
    QVERIFY(p.opened);
    auto& h = p.h;
    auto& pdf = p.pdf;
    // 150 lines make pages of 59, 59 and 32 lines, so page 2 is neither the first nor the last.
    pdf.printer.setPrintRange(QPrinter::PageRange);
    pdf.printer.setFromTo(2, 2);
    bool asked = false;
    // Set up before OnFilePrint, which does not return until the dialog is closed.
    WhenModal<QPrintDialog>(this, [&](QPrintDialog& dialog) {
      asked = true;
      dialog.accept();
    });
    h.view.OnFilePrint();
    QVERIFY(asked);
    const PageTexts chosen = pdf.Pages();
    // The same printer, as the dialog left it, without the dialog.
    QVERIFY(h.view.PrintPages(pdf.printer, 1, 0));
    const PageTexts all = pdf.Pages();
    QVERIFY(all.size() >= 2);
    QCOMPARE(chosen.size(), std::size_t{1});
    QCOMPARE(chosen[0], all[1]);
  }

  void previewDrawsOnlyThePagesShown() {
    PrintingView p(20000, true, true);
    QVERIFY(p.opened);
    auto& h = p.h;
    bool shown = false;
    WhenModal<CPrintPreviewDlg>(this, [&](CPrintPreviewDlg& dialog) {
      // Without this flag the test would pass even if no dialog came up and none of these checks
      // ran.
      shown = true;
      QCOMPARE(dialog.PageCount(), 339);  // 20000 / 59, rounded up
      QCOMPARE(h.view.Job().LastPage(), 339);
      // Grabbing paints the dialog and so draws the pages in sight. If it drew the whole document,
      // the count would be 339, not 1 or 2.
      dialog.grab();
      const std::int64_t first = dialog.PagesDrawn();
      QVERIFY2(first >= 1 && first <= 2, qPrintable(QString::number(first)));
      QTest::keyClick(&dialog, Qt::Key_End);
      QCOMPARE(dialog.CurrentPage(), 339);
      dialog.grab();
      QVERIFY(dialog.PagesDrawn() <= first + 2);
      dialog.reject();
    });
    h.view.OnFilePrintPreview();
    QVERIFY(shown);
    QCOMPARE(h.view.Job().LastPage(), -1);
    QCOMPARE(h.view.VisibleLines().front(), std::string("L1 "));
  }

  void refusedWhileBusy() {
    ViewHarness h;
    QVERIFY(h.Open("L1\n"));
    // Holds the gate as a running command would; both print commands must then return without a
    // dialog.
    QVERIFY(h.view.BusyGate().TryHold());
    bool asked = false;
    WhenModal<QDialog>(this, [&](QDialog&) { asked = true; });
    h.view.OnFilePrint();
    h.view.OnFilePrintPreview();
    QVERIFY(!asked);
    h.view.BusyGate().Release();
  }
};

QTEST_MAIN(PrintJobTest)
#include "print_job_test.moc"
