// Printing: a source-like text to a PDF file through the view's print path
// against enscript piped into ps2pdf (and enscript alone, for information);
// then the print preview of a document of ten million lines up to its first
// page drawn, against the pagination walk and one page's lines alone, and
// the event loop's largest gap while the preview opens.
#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_frame.h"
#include "commands/command_ids.h"
#include "dialogs/print_preview_dlg.h"
#include "document/paginate.h"
#include "event_gap.h"
#include "platform/qt/qt_yield_pump.h"
#include "process.h"
#include "report.h"
#include "scratch_dir.h"
#include "shell/main_frame.h"
#include "source_data.h"
#include "view/file_view.h"

namespace pellora::bench {
namespace {

constexpr std::int64_t kPrintLines = 100000;      // at --mb 1024
constexpr std::int64_t kPreviewLines = 10000000;  // at --mb 1024
constexpr int kWrap = 80;
constexpr int kPrintRuns = 5;
constexpr int kPreviewRuns = 3;

std::int64_t Scaled(std::int64_t lines, std::uint64_t megabytes) {
  return std::max<std::int64_t>(1000, lines * static_cast<std::int64_t>(megabytes) / 1024);
}

// The first lines of a source-like file.
bool WriteSourceLines(const std::string& path, std::int64_t lines) {
  const std::string big = ScratchPath("source-all.txt");
  DataStats stats;
  if (!WriteSourceFile(big, static_cast<std::uint64_t>(lines) * 120, kSourceSeed, &stats))
    return false;
  std::ifstream in(big);
  std::ofstream out(path);
  std::string line;
  for (std::int64_t i = 0; i < lines && std::getline(in, line); ++i) out << line << '\n';
  std::remove(big.c_str());
  return static_cast<bool>(out);
}

void SetUpPdf(QPrinter& printer, const std::string& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::A4));
}

// A fixed-pitch font of the view; enscript's Courier9 then makes as many pages.
void UseBenchFont(CFileView& view) {
  LogFont lf;
  lf.lfHeight = -13;
  lf.lfWeight = 400;
  lf.lfFaceName = "DejaVu Sans Mono";
  view.SetViewFont(&lf);
}

// "%%Pages: n" of a PostScript file; -1 when absent.
long PostScriptPages(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  long pages = -1;
  while (std::getline(in, line)) {
    if (line.rfind("%%Pages: ", 0) == 0) pages = std::atol(line.c_str() + 9);
  }
  return pages;
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

void PrintFigures(CMainFrame& frame, std::uint64_t megabytes, Report& report) {
  const std::string text = ScratchPath("print.txt");
  const std::int64_t lines = Scaled(kPrintLines, megabytes);
  if (!WriteSourceLines(text, lines) || !frame.DisplayFile(text, 0, false)) {
    report.Failed("print_pdf", "s", 1.0, "the text could not be written or shown");
    return;
  }
  CFileView& view = *frame.View();
  UseBenchFont(view);
  view.SetOptions(
      {.lineNumbers = true, .tabSize = 8, .header = true, .multitask = true, .lineWrapCol = kWrap});
  const std::string pdf = ScratchPath("pellora.pdf");
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, pdf);
  // The same rows on a page for enscript.
  view.OnBeginPrinting(printer, CFileView::PrintArea(printer).height());
  const std::int64_t rows = view.Job().PrintLines() - 1;
  const std::int64_t pages = view.Job().LastPage();
  view.OnEndPrinting();
  const std::string enscript = "enscript -q -C -M A4 -f Courier9 -L " + std::to_string(rows) +
                               " -b " + Quoted("file:" + text + "||page:$%") + " ";
  const std::string ps = ScratchPath("enscript.ps");
  const std::string psPdf = ScratchPath("enscript.pdf");
  Command piped{
      {"/bin/sh", "-c", enscript + "-o - " + Quoted(text) + " | ps2pdf - " + Quoted(psPdf)}};
  Command alone{{"/bin/sh", "-c", enscript + "-o " + Quoted(ps) + " " + Quoted(text)}};
  auto rounds = Alternate(kPrintRuns, text,
                          {[&] {
                             const double t0 = Now();
                             return view.PrintPages(printer, 1, 0) ? Now() - t0 : -1;
                           },
                           [&] { return TimeRun(piped); }, [&] { return TimeRun(alone); }});
  if (rounds.empty()) {
    report.Failed("print_pdf", "s", 1.0, "a print run failed (are enscript and ps2pdf there?)");
    return;
  }
  const double ours = Median(rounds[0]), viaPdf = Median(rounds[1]), psOnly = Median(rounds[2]);
  Report::Note("print " + std::to_string(lines) + " lines, " + std::to_string(rows) +
               " rows a page: Pellora " + std::to_string(pages) + " pages " + JoinSig3(rounds[0]) +
               " s; enscript | ps2pdf " + std::to_string(PostScriptPages(ps)) + " pages " +
               JoinSig3(rounds[1]) + " s; enscript alone " + JoinSig3(rounds[2]) + " s");
  report.Figure("print_pdf", ours, "s", ours / viaPdf, 1.0);
  Report::Note("print_pdf against enscript alone (PostScript, for information): " +
               Sig3(ours / psOnly));
}

// Opens the preview and closes it once its first page is drawn; the time
// from the command to that page, negative when it did not come.
double TimePreview(CMainFrame& frame) {
  double t0 = Now(), drawn = -1;
  QObject scope;  // the polling ends with the command, whether or not a page came
  std::function<void()> poll = [&] {
    auto* dlg = qobject_cast<CPrintPreviewDlg*>(QApplication::activeModalWidget());
    if (dlg && dlg->PagesDrawn() > 0) {
      drawn = Now() - t0;
      dlg->reject();
      return;
    }
    QTimer::singleShot(0, &scope, poll);
  };
  QTimer::singleShot(0, &scope, poll);
  frame.ExecuteCommand(cmd::ID_FILE_PRINT_PREVIEW);
  return drawn;
}

// What the preview cannot avoid: the pagination walk and one page's lines.
double TimeWalk(CFileView& view, QPrinter& printer) {
  const double t0 = Now();
  PrintPainter painter;
  painter.Begin(view.PrintFont(printer), &printer, CFileView::PrintArea(printer).height());
  DocumentLineLengths lengths(*view.Document());
  const Pagination pages = Paginate(lengths, painter.RowsPerPage(), 0);
  std::vector<std::string> page;
  view.Document()->GetLines(0, static_cast<int>(painter.RowsPerPage()), page);
  return pages.lastPage > 0 && !page.empty() ? Now() - t0 : -1;
}

void PreviewFigures(CMainFrame& frame, std::uint64_t megabytes, Report& report) {
  const std::string text = ScratchPath("preview.txt");
  const std::int64_t lines = Scaled(kPreviewLines, megabytes);
  DataStats stats;
  if (!WriteNumberedFile(text, lines, &stats) || !frame.DisplayFile(text, 0, false)) {
    report.Failed("preview_first_page", "s", 1.5, "the document could not be written or shown");
    return;
  }
  CFileView& view = *frame.View();
  UseBenchFont(view);
  view.SetOptions(
      {.lineNumbers = true, .tabSize = 8, .leftMargin = 0.5f, .header = true, .multitask = true});
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, ScratchPath("preview.pdf"));
  view.SetPrinter(&printer);
  QApplication::processEvents();
  auto rounds =
      Alternate(kPreviewRuns, text,
                {[&] { return TimeWalk(view, printer); }, [&] { return TimePreview(frame); }});
  if (rounds.empty()) {
    report.Failed("preview_first_page", "s", 1.5, "the preview did not draw its first page");
  } else {
    const double walk = Median(rounds[0]), preview = Median(rounds[1]);
    Report::Note("preview of " + std::to_string(lines) + " lines: walk and one page " +
                 JoinSig3(rounds[0]) + " s; preview to its first page " + JoinSig3(rounds[1]) +
                 " s");
    report.Figure("preview_first_page", preview, "s", preview / walk, 1.5);
  }
  double drawn = -1;
  const EventGap gap = LargestEventGap([&] { drawn = TimePreview(frame); });
  if (drawn < 0) {
    report.Failed("preview_event_gap", "ms", 1.0, "the preview did not draw its first page");
    return;
  }
  Report::Note("preview_event_gap: " + GapText(gap));
  report.Figure("preview_event_gap", gap.ms, "ms", gap.ms / kMaxGapMs, 1.0);
}

int RunPrintBench(std::uint64_t megabytes) {
  QtYieldPump pump;
  CMainFrame frame;
  if (!ShowBenchFrame(frame, pump)) return 2;
  Report report;
  PrintFigures(frame, megabytes, report);
  PreviewFigures(frame, megabytes, report);
  report.Summary();
  return 0;  // a report, not a test: misses do not fail the run
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  return pellora::bench::WindowBenchMain(argc, argv, "print_bench", pellora::bench::RunPrintBench);
}
