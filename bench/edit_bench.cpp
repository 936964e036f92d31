// Measures the edit commands through the window on a large generated file:
// Find First and Replace All, of the literal text and of a regular
// expression, Copy, Paste and Delete, each against the document operation
// beneath it (or the engine alone, or sed) in the same run, and the event
// loop's largest gap during Replace All.
#include <QApplication>
#include <cstdio>

#include "bench_args.h"
#include "bench_frame.h"
#include "edit_figures.h"
#include "platform/qt/qt_yield_pump.h"
#include "platform/qt/system_clipboard.h"
#include "process.h"
#include "scratch_dir.h"
#include "shell/main_frame.h"
#include "source_data.h"

namespace pellora::bench {
namespace {

constexpr int kMarkEvery = 10;
// Of the marked lines, every this many holds the marker twice.
constexpr int kTwiceEvery = 100;

bool WriteData(EditSetup& s, std::uint64_t megabytes) {
  DataStats stats;
  MarkedStats marked;
  std::printf("edit_bench: writing %llu MiB of source-like lines\n",
              static_cast<unsigned long long>(megabytes));
  std::fflush(stdout);
  double t0 = Now();
  if (!WriteSourceFile(s.source, megabytes << 20, kSourceSeed, &stats) ||
      !AppendLine(s.source, kLastLineText) ||
      !WriteMarkedCopy(s.source, s.marked, kMarker, kMarkEvery, kTwiceEvery, &marked))
    return false;
  Report::Note("data: " + std::to_string(stats.bytes) + " bytes, " +
               std::to_string(stats.lines + 1) + " lines, the last holding " + kLastLineText +
               "; a copy with " + kMarker + " in " + std::to_string(marked.marked) +
               " lines (twice in " + std::to_string(marked.twice) + "), written in " +
               Sig3(Now() - t0) + " s");
  return true;
}

int RunEditBench(std::uint64_t megabytes) {
  Report report;
  EditSetup s;
  s.source = ScratchPath("source.txt");
  s.marked = ScratchPath("marked.txt");
  s.report = &report;
  if (!WriteData(s, megabytes)) {
    std::fprintf(stderr, "edit_bench: cannot write the data files\n");
    return 2;
  }

  QtYieldPump pump;
  SystemClipboard clipboard;
  BenchPrompts prompts;
  CMainFrame frame;
  if (!ShowBenchFrame(frame, pump, &prompts, &clipboard)) return 2;
  s.frame = &frame;
  s.prompts = &prompts;
  s.clipboard = &clipboard;

  RunFindFirst(s);
  RunRegexFindFirst(s);
  RunReplaceAll(s);
  RunRegexReplaceAll(s);
  RunLineEdits(s);
  report.Summary();
  return 0;  // a report, not a test: misses do not fail the run
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  return pellora::bench::WindowBenchMain(argc, argv, "edit_bench", pellora::bench::RunEditBench);
}
