// File > Print to a PDF file from the real frame: a FIFO or a device is
// refused at once, and a full disk is told and leaves no cut-off file.
#include <sys/stat.h>

#include <QPrintDialog>
#include <QPrinter>
#include <QtTest/QtTest>
#include <filesystem>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "support/file_size_limit.h"
#include "support/hang_guard.h"
#include "support/modal_driver.h"
#include "support/written_files.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// A frame showing a document of many pages, printing to PDF files.
struct PrintingFrame {
  explicit PrintingFrame(QObject* test) : m_test(test) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of the document\n";
    QVERIFY(frame.DisplayFile(fx.dir.Write("doc.txt", text), 0, true));
    printer.setOutputFormat(QPrinter::PdfFormat);
    frame.View()->SetPrinter(&printer);
  }
  // File > Print, the dialog accepted as it stands.
  void PrintTo(const std::string& path) {
    printer.setOutputFileName(QString::fromStdString(path));
    test::WhenModal<QPrintDialog>(m_test, [](QPrintDialog& dialog) { dialog.accept(); });
    QVERIFY(frame.ExecuteCommand(ID_FILE_PRINT));
    QVERIFY(!frame.IsBusy());
  }

  // The last message told; none when nothing was.
  std::string Told() const {
    return fx.prompts.asked.empty() ? std::string() : fx.prompts.asked.back().text;
  }

  QObject* m_test;
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  QPrinter printer{QPrinter::HighResolution};
};

}  // namespace

class PrintFileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void specialFilesAreRefusedWithoutWaiting() {
    PrintingFrame p(this);
    const std::string fifo = p.fx.dir.File("out.pdf");
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> names = test::Names(p.fx.dir.Path());
    for (const std::string& target : {fifo, std::string("/dev/null"), p.fx.dir.Path()}) {
      test::HangGuard guard(30);  // a FIFO opened for writing waits for a reader
      p.PrintTo(target);
      QCOMPARE(p.Told(), "Cannot print to " + target + ": " +
                             (target == p.fx.dir.Path() ? std::string("Is a directory")
                                                        : std::string("it is no regular file")));
    }
    QVERIFY(S_ISFIFO(test::StatOf(fifo).st_mode));
    QCOMPARE(test::Names(p.fx.dir.Path()), names);
  }

  void aFullDiskIsToldAndLeavesNoCutOffFile() {
    PrintingFrame p(this);
    const std::string kept = p.fx.dir.Write("kept.pdf", "the PDF printed before");
    const std::vector<std::string> names = test::Names(p.fx.dir.Path());
    for (const std::string& target : {p.fx.dir.File("new.pdf"), kept}) {
      {
        test::FileSizeLimit full(16 << 10);
        p.PrintTo(target);
      }
      QCOMPARE(p.Told(), target + " could not be written completely");
    }
    QCOMPARE(test::Names(p.fx.dir.Path()), names);
    QCOMPARE(test::TempDir::Read(kept), std::string("the PDF printed before"));
    // With room, the same print replaces it whole.
    const std::size_t told = p.fx.prompts.asked.size();
    p.PrintTo(kept);
    QCOMPARE(p.fx.prompts.asked.size(), told);
    QVERIFY(test::TempDir::Read(kept).starts_with("%PDF-"));
    QVERIFY(std::filesystem::file_size(kept) > (16u << 10));
  }
};

QTEST_MAIN(PrintFileTest)
#include "print_file_test.moc"
