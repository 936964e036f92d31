// The two ways of finding an absent text against grep: the search's per-file
// scan, and Find Next through a loaded document.
#include "document/file_buf.h"
#include "figures.h"
#include "process.h"

namespace pellora::bench {
namespace {

Command Grep(const BenchSetup& setup) {
  return {{"grep", "-c", "-F", "-i", kAbsentText, setup.source}};
}

// A fresh document for each run, built before the clock starts. The text is absent from the data,
// so a hit makes the run invalid and gives -1 instead of a time.
double TimeScan(const std::string& path) {
  CFileBuf doc;
  double t0 = Now();
  bool hit = doc.ScanFile(path, {kAbsentText, false, false});
  double seconds = Now() - t0;
  return hit ? -1 : seconds;
}

// Finding nothing is not enough: the line must also have moved to the last one, 99 in a document
// of 100, or a search that stopped early would pass for a fast one.
double TimeFindNext(CFileBuf& doc) {
  LineIndex line = 0;
  int column = -1;
  double t0 = Now();
  bool hit = doc.FindNext({kAbsentText, false, false}, &line, &column);
  double seconds = Now() - t0;
  return hit || line != doc.GetLineCount() - 1 ? -1 : seconds;
}

}  // namespace

void RunScan(const BenchSetup& setup) {
  constexpr int kRuns = 5;
  Command grep = Grep(setup);
  // The 1 is grep's exit status when no line matches, the expected outcome here.
  auto times =
      Alternate(kRuns, setup.source,
                {[&] { return TimeScan(setup.source); }, [&] { return TimeRun(grep, 1); }});
  if (times.empty()) {
    setup.report->Failed("scan", "s", 1.0, "ScanFile reported a hit, or grep failed");
    return;
  }
  Report::Note("scan runs: " + JoinSig3(times[0]) +
               " s; grep -c -F -i runs: " + JoinSig3(times[1]) + " s");
  double scan = Median(times[0]);
  // Medians of 0.4 s for the scan and 0.5 s for grep give the ratio 0.8, set against 1.0.
  setup.report->Figure("scan", scan, "s", scan / Median(times[1]), 1.0);
}

void RunFindNext(const BenchSetup& setup) {
  constexpr int kRuns = 5;
  CFileBuf doc;
  // Loaded once, outside the timing, and shared by the runs, so the figure covers the search alone
  // while grep also reads the file.
  if (!doc.Load(setup.source, 2, false)) {
    setup.report->Failed("find_next", "s", 2.0, "Load failed");
    return;
  }
  Command grep = Grep(setup);
  auto times = Alternate(kRuns, setup.source,
                         {[&] { return TimeFindNext(doc); }, [&] { return TimeRun(grep, 1); }});
  if (times.empty()) {
    setup.report->Failed("find_next", "s", 2.0,
                         "FindNext reported a hit or stopped before the last line, or grep failed");
    return;
  }
  Report::Note("find_next runs: " + JoinSig3(times[0]) +
               " s; grep -c -F -i runs: " + JoinSig3(times[1]) + " s");
  double find = Median(times[0]);
  setup.report->Figure("find_next", find, "s", find / Median(times[1]), 2.0);
}

}  // namespace pellora::bench
