/*
 * Runs pellora-search as a child writing into a pipe and relates its peak memory to the bytes
 * read, and the time of a run cut off after one line to that of a full run. Both runs use the same
 * command and go through one helper that spawns, drains and reaps the child. A further figure
 * times a search of one huge generated line in turn with grep. That file goes into the scratch
 * directory, which has to exist by then. When a step fails, the figures that depend on it are
 * reported as failed.
 */
#include "stream_figures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "hit_line_figures.h"
#include "platform/file_io.h"
#include "process.h"
#include "scratch_dir.h"
#include "search_runs.h"

extern char** environ;

namespace pellora::bench {
namespace {

constexpr double kMemoryTarget = 0.1;  // of the bytes printed
constexpr double kHeadTarget = 0.1;    // of the whole run
constexpr double kLongLineTarget = 1.0;
constexpr std::size_t kLongLineBytes = std::size_t{256} << 20;
// Found on nearly every line of source.
constexpr const char* kEverywhere = "e";
constexpr const char* kAbsent = "pellora_absent_text_4711";

struct PipedRun {
  bool ok = false;
  std::uint64_t bytes = 0;  // read from its output
  long peakKb = 0;
  double seconds = 0;  // from the start to its end
};

// Runs the command with its output into a pipe, read whole, or up to the
// first line feed when firstLineOnly, after which the pipe is closed.
PipedRun RunPiped(const Command& command, bool firstLineOnly) {
  PipedRun run;
  int ends[2];
  // Close-on-exec keeps the child from inheriting the read end; holding it, the child would never
  // notice that the reader has gone. The duplicate made as its standard output does not carry the
  // flag.
  if (::pipe2(ends, O_CLOEXEC) != 0) return run;
  std::vector<std::string> args = command.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  const double t0 = Now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The write end is closed here before reading starts: read reports the end only once no writer
  // is left, so a copy kept open would block the loop for good.
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  UniqueFd out(ends[0]);
  if (rc != 0) return run;
  TrackChild(pid);
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(out.Get(), buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    run.bytes += static_cast<std::uint64_t>(n);
    // Looking at the newest chunk is enough, since a single byte cannot be split between two
    // reads. The whole chunk is counted, not just the first line.
    if (firstLineOnly &&
        std::string_view(buffer, static_cast<std::size_t>(n)).find('\n') != std::string_view::npos)
      break;
  }
  // Closed before the wait: a child blocked on a full pipe would otherwise never end, and the wait
  // with it.
  out = UniqueFd();
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // Once reaped, the pid may be given to another process, which the signal handler must not kill.
  TrackChild(0);
  run.seconds = Now() - t0;
  run.peakKb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) <= 2;
  return run;
}

bool WriteLongLine(const std::string& path) {
  const std::string block(1 << 20, 'x');
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  bool written = static_cast<bool>(fd);
  for (std::size_t n = 0; written && n < kLongLineBytes; n += block.size())
    written = WriteFull(fd.Get(), block.data(), block.size());
  // The sync gets the 256 blocks of 1 MiB onto the disk now, so that writing them back does not
  // fall into the timed runs.
  return written && WriteFull(fd.Get(), "\n", 1) && ::fsync(fd.Get()) == 0;
}

}  // namespace

void RunStreamFigures(Report& report, const SearchOptions& o) {
  const PipedRun whole = RunPiped(PelloraLines(o, kEverywhere), false);
  const PipedRun head = RunPiped(PelloraLines(o, kEverywhere), true);
  if (!whole.ok || !head.ok || whole.bytes == 0) {
    report.Failed("hit_lines_memory", "MiB", kMemoryTarget, "a run failed");
    report.Failed("hit_lines_head_1", "s", kHeadTarget, "a run failed");
    return;
  }
  Report::Note("hit_lines_memory: " + std::to_string(whole.bytes >> 20) + " MiB printed in " +
               Sig3(whole.seconds) + " s");
  // ru_maxrss is in KiB on Linux. A peak of 8192 KiB is 8 MiB; with 100 MiB printed the ratio is
  // 0.08, within the target.
  const double peakBytes = static_cast<double>(whole.peakKb) * 1024;
  report.Figure("hit_lines_memory", peakBytes / (1 << 20), "MiB",
                peakBytes / static_cast<double>(whole.bytes), kMemoryTarget);
  report.Figure("hit_lines_head_1", head.seconds, "s", head.seconds / whole.seconds, kHeadTarget);
}

void RunLongLineFigure(Report& report, const SearchOptions& o) {
  const std::string dir = ScratchPath("long");
  const std::string file = dir + "/long.c";
  if (::mkdir(dir.c_str(), 0700) != 0 || !WriteLongLine(file)) {
    report.Failed("long_line_absent", "s", kLongLineTarget, "the file could not be written");
    return;
  }
  SearchOptions one = o;
  one.roots = {dir};
  const Command grep{{"grep", "-n", "-i", "-F", "-a", kAbsent, file}};
  // The times come back in the order of the contenders: t[0] is pellora-search, t[1] is grep.
  auto t = Alternate(o.runs, [&] { WarmCache(file); },
                     {Timed(PelloraLines(one, kAbsent, true)), Timed(grep)});
  if (t.empty()) {
    report.Failed("long_line_absent", "s", kLongLineTarget, "a run failed");
  } else {
    Report::Note("long_line_absent: pellora-search -n " + JoinSig3(t[0]) + " s, grep -n " +
                 JoinSig3(t[1]) + " s");
    report.Figure("long_line_absent", Median(t[0]), "s", Median(t[0]) / Median(t[1]),
                  kLongLineTarget);
  }
  std::remove(file.c_str());
}

}  // namespace pellora::bench
