// Measures the record operations on a large generated file of fixed-length
// records: DeleteRecords, ReplaceInRecords and SetRecordLength, each with a
// Save As, against awk or cut in the same run; then the event loop's largest
// gap while each runs as a command from its dialog.
#include <QApplication>
#include <cstdio>

#include "bench_args.h"
#include "bench_frame.h"
#include "platform/qt/qt_yield_pump.h"
#include "process.h"
#include "record_data.h"
#include "record_figures.h"
#include "record_gap_figures.h"
#include "scratch_dir.h"
#include "shell/main_frame.h"

namespace pellora::bench {
namespace {

constexpr std::uint64_t kSeed = 0x5EED2024;

bool WriteData(const std::string& path, std::uint64_t megabytes) {
  std::printf("records_bench: writing %llu MiB of %d-byte records\n",
              static_cast<unsigned long long>(megabytes), kRecordBytes);
  std::fflush(stdout);
  double t0 = Now();
  RecordStats stats;
  if (!WriteRecordFile(path, megabytes << 20, kSeed, &stats)) return false;
  Report::Note("data: " + std::to_string(stats.bytes) + " bytes, " + std::to_string(stats.records) +
               " records of " + std::to_string(kRecordBytes) + " bytes, " +
               std::to_string(stats.marked) + " holding " + kRecordKey + " at column " +
               std::to_string(kRecordKeyColumn) + ", written in " + Sig3(Now() - t0) + " s");
  return true;
}

int RunRecordsBench(std::uint64_t megabytes) {
  Report report;
  RecordSetup s;
  s.records = ScratchPath("records.txt");
  s.report = &report;
  if (!WriteData(s.records, megabytes)) {
    std::fprintf(stderr, "records_bench: cannot write the records file\n");
    return 2;
  }
  RunRecordFigures(s);

  QtYieldPump pump;
  BenchPrompts prompts;
  CMainFrame frame;
  if (!ShowBenchFrame(frame, pump, &prompts)) return 2;
  RunRecordGaps(frame, s.records, report);
  report.Summary();
  return 0;  // a report, not a test: misses do not fail the run
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  return pellora::bench::WindowBenchMain(argc, argv, "records_bench",
                                         pellora::bench::RunRecordsBench);
}
