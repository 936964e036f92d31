// Loading a large file: its time against wc -l and the memory it holds.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "document/file_buf.h"
#include "figures.h"
#include "process.h"
#include "scratch_dir.h"

namespace pellora::bench {
namespace {

constexpr int kTabSize = 2;
constexpr double kMiB = 1024.0 * 1024.0;

// doc is built before the clock starts and freed after it stops, so neither counts. A wrong line
// count gives -1, so a load that dropped lines can't pass as a fast one.
double TimeLoad(const std::string& path, LineIndex expectLines) {
  CFileBuf doc;
  double t0 = Now();
  bool ok = doc.Load(path, kTabSize, false);
  double seconds = Now() - t0;
  if (!ok || doc.GetLineCount() != expectLines) return -1;
  return seconds;
}

// Crosses the pipe as raw bytes, so it may hold plain numbers only, no pointers or strings.
struct MemorySample {
  int ok = 0;
  long rssBeforeKb = 0;
  long hwmKb = 0;
  long long lines = 0;
};

// Loads in a forked child, so the peak belongs to this load alone; the child
// leaves without freeing, which would only cost time.
bool SampleMemory(const std::string& path, MemorySample* sample) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    RestoreDefaultSignals();
    ::close(fds[0]);
    MemorySample s;
    // Read before the document exists: the child starts with memory inherited from the parent, and
    // RunLoadMemory subtracts this from the peak.
    s.rssBeforeKb = ReadStatusKb("VmRSS");
    auto* doc = new CFileBuf;
    s.ok = doc->Load(path, kTabSize, false);
    s.hwmKb = ReadStatusKb("VmHWM");
    s.lines = doc->GetLineCount();
    bool sent = ::write(fds[1], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
    ::_exit(sent ? 0 : 1);
  }
  TrackChild(pid);
  ::close(fds[1]);
  // The parent's own write end is closed by now, so a child that dies before writing ends this
  // read with 0 bytes instead of leaving it waiting forever.
  bool got = ::read(fds[0], sample, sizeof *sample) == static_cast<ssize_t>(sizeof *sample);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The child has been waited for and its pid may go to another process, so TrackChild must not
  // keep it.
  TrackChild(0);
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void RunLoad(const BenchSetup& setup) {
  constexpr int kRuns = 5;
  Command wc{{"wc", "-l", setup.source}};
  auto times = Alternate(
      kRuns, setup.source,
      {[&] { return TimeLoad(setup.source, setup.sourceLines); }, [&] { return TimeRun(wc); }});
  if (times.empty()) {
    setup.report->Failed("load", "s", 4.0,
                         "Load failed or gave the wrong line count, or wc failed");
    return;
  }
  Report::Note("load runs: " + JoinSig3(times[0]) + " s; wc -l runs: " + JoinSig3(times[1]) + " s");
  double load = Median(times[0]);
  setup.report->Figure("load", load, "s", load / Median(times[1]), 4.0);
}

void RunLoadMemory(const BenchSetup& setup) {
  constexpr int kRuns = 3;
  std::vector<double> mib;
  for (int r = 0; r < kRuns; ++r) {
    WarmCache(setup.source);
    MemorySample s;
    if (!SampleMemory(setup.source, &s) || !s.ok || s.lines != setup.sourceLines ||
        s.rssBeforeKb < 0 || s.hwmKb < 0) {
      setup.report->Failed("load_memory", "MiB", 2.0, "the loading child failed");
      return;
    }
    mib.push_back(static_cast<double>(s.hwmKb - s.rssBeforeKb) / 1024.0);
  }
  Report::Note("load_memory runs: " + JoinSig3(mib) + " MiB (VmHWM - VmRSS before)");
  double m = Median(mib);
  // The ratio is memory per byte of the file: 1536 MiB for a file of 1024 MiB gives 1.5, against a
  // target of 2.0.
  setup.report->Figure("load_memory", m, "MiB", m * kMiB / static_cast<double>(setup.sourceBytes),
                       2.0);
}

}  // namespace pellora::bench
