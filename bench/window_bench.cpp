// Measures the window's side of viewing a large file: opening it through the
// command table against the document's Load alone, how long the event loop
// goes unserved while it loads, and the time to paint a full window.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_frame.h"
#include "commands/command_ids.h"
#include "document/file_buf.h"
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

constexpr int kRuns = 5;
constexpr double kMaxPaintMs = 2;

double TimeLoad(const std::string& path) {
  CFileBuf doc;
  double t0 = Now();
  bool ok = doc.Load(path, 2, false);
  double seconds = Now() - t0;
  return ok ? seconds : -1;
}

// File > Open as the user runs it, up to the end of the first paint.
double TimeOpen(CMainFrame& frame) {
  frame.DisplayFile("", 0, false);  // the previous document goes outside the timing
  double t0 = Now();
  bool ran = frame.ExecuteCommand(cmd::ID_FILE_OPEN);
  frame.View()->viewport()->repaint();
  double seconds = Now() - t0;
  return ran && frame.View()->Document() ? seconds : -1;
}

// The largest time between two ticks of a 5 ms timer while the file opens.
double LargestGapMs(CMainFrame& frame) {
  frame.DisplayFile("", 0, false);
  return LargestEventGap([&] { frame.ExecuteCommand(cmd::ID_FILE_OPEN); }).ms;
}

// Milliseconds to paint the whole viewer right after a page step, when
// every row is new.
std::vector<double> TimePaints(CFileView* view, int frames) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    view->ScrollLines(view->LinesPerScreen());
    double t0 = Now();
    view->viewport()->repaint();
    ms.push_back((Now() - t0) * 1000);
  }
  return ms;
}

void PaintFigure(Report& report, CMainFrame& frame, const std::string& name) {
  CFileView* view = frame.View();
  std::vector<double> ms = TimePaints(view, 200);
  double median = Median(ms);
  Report::Note(name + ": " + std::to_string(view->viewport()->width()) + "x" +
               std::to_string(view->viewport()->height()) + " viewer, " +
               std::to_string(view->LinesPerScreen()) + " rows a frame, slowest frame " +
               Sig3(*std::max_element(ms.begin(), ms.end())) + " ms");
  report.Figure(name + "_median", median, "ms", median / kMaxPaintMs, 1.0);
}

// Lines long enough to run past the right edge of any screen.
bool WriteWideLines(const std::string& path, int lines) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  for (int i = 0; i < lines; ++i) {
    std::fprintf(f, "%08d", i);
    for (int w = 0; w < 40; ++w) std::fprintf(f, " word%02d=value", (i + w) % 97);
    std::fputc('\n', f);
  }
  return std::fclose(f) == 0;
}

int RunWindowBench(std::uint64_t megabytes) {
  std::string path = ScratchPath("window.txt");
  DataStats stats;
  std::printf("window_bench: writing %llu MiB of source-like lines\n",
              static_cast<unsigned long long>(megabytes));
  if (!WriteSourceFile(path, megabytes << 20, kSourceSeed, &stats)) return 2;

  QtYieldPump pump;
  CMainFrame frame;
  if (!ShowBenchFrame(frame, pump)) return 2;
  PathChooser chooser(path);
  frame.SetFileChooser(&chooser);

  Report report;
  // One untimed round first: the first touch of fresh memory costs more on some machines.
  TimeLoad(path);
  TimeOpen(frame);
  auto rounds =
      Alternate(kRuns, path, {[&] { return TimeLoad(path); }, [&] { return TimeOpen(frame); }});
  if (rounds.empty()) {
    report.Failed("open_in_viewer", "s", 1.1, "a load or an open failed");
  } else {
    double load = Median(rounds[0]), open = Median(rounds[1]);
    Report::Note("Load alone " + JoinSig3(rounds[0]) + " s; File > Open with first paint " +
                 JoinSig3(rounds[1]) + " s (" + std::to_string(frame.View()->GetLineCount()) +
                 " lines)");
    report.Figure("open_in_viewer", open, "s", open / load, 1.1);
  }

  WarmCache(path);
  double gap = LargestGapMs(frame);
  report.Figure("load_event_gap", gap, "ms", gap / kMaxGapMs, 1.0);

  frame.View()->resize(1920, 1080);
  QApplication::processEvents();
  PaintFigure(report, frame, "paint_full_window");
  std::string wide = ScratchPath("wide.txt");
  PathChooser wideChooser(wide);
  frame.SetFileChooser(&wideChooser);
  if (WriteWideLines(wide, 100000) && frame.ExecuteCommand(cmd::ID_FILE_OPEN)) {
    QApplication::processEvents();
    PaintFigure(report, frame, "paint_wide_lines");
  } else {
    report.Failed("paint_wide_lines_median", "ms", 1.0, "the wide file could not be opened");
  }
  report.Summary();
  return 0;
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  return pellora::bench::WindowBenchMain(argc, argv, "window_bench",
                                         pellora::bench::RunWindowBench);
}
