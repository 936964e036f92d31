// Measures the document's heavy operations on a generated file against the
// standard tools doing the same work on the same file, in the same run.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "figures.h"
#include "process.h"
#include "scratch_dir.h"
#include "source_data.h"

namespace pellora::bench {
namespace {

// The edits of the line-position figure need some room around the middle.
constexpr std::int64_t kMinPositionLines = 100;

struct Options {
  std::uint64_t megabytes = 1024;
  std::int64_t positionLines = 10'000'000;
};

// Writes *value only when the whole text is a number of at least 1; "12x", "" and "0" fail and
// leave it alone.
bool ParseCount(const char* text, long long* value) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < 1) return false;
  *value = v;
  return true;
}

void Usage() {
  std::fprintf(stderr,
               "usage: document_bench [--mb N] [--lines N]\n"
               "  --mb N     size of the generated file in MiB (PELLORA_BENCH_MB, 1024)\n"
               "  --lines N  lines of the line-position document, at least 100 "
               "(PELLORA_BENCH_LINES, 10000000)\n");
}

bool ParseOptions(int argc, char** argv, Options* o) {
  long long v = 0;
  // A malformed environment value is passed over and the default stays, while a malformed option
  // below makes the whole parse fail. The options are read second, so they win over the
  // environment.
  if (const char* e = std::getenv("PELLORA_BENCH_MB"); e && ParseCount(e, &v)) o->megabytes = v;
  if (const char* e = std::getenv("PELLORA_BENCH_LINES"); e && ParseCount(e, &v))
    o->positionLines = v;
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--mb") == 0 && hasValue && ParseCount(argv[i + 1], &v)) {
      // The extra step skips the value just read, which would otherwise be taken for an unknown
      // option.
      o->megabytes = v, ++i;
    } else if (std::strcmp(argv[i], "--lines") == 0 && hasValue && ParseCount(argv[i + 1], &v)) {
      o->positionLines = v, ++i;
    } else {
      return false;
    }
  }
  return o->positionLines >= kMinPositionLines;
}

// Takes the first "model name" line and starts two characters after its colon, past the blank:
// "model name : X" gives "X". If the file cannot be opened or has no such line, the loop ends
// without a match and the fallback is returned.
std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

void PrintHeader(const BenchSetup& setup, const DataStats& stats, double generateSeconds) {
  utsname u{};
  ::uname(&u);
  long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  // Pages times page size is the memory in bytes, and 1 << 30 brings it to GiB: 4194304 pages of
  // 4096 bytes print as 16.0.
  std::printf("document_bench: %ld cores (%s), %.1f GiB memory, %s %s\n",
              ::sysconf(_SC_NPROCESSORS_ONLN), CpuModel().c_str(),
              static_cast<double>(pages) * static_cast<double>(pageSize) / (1 << 30), u.sysname,
              u.release);
  std::printf(
      "data: %s, %llu bytes (%.1f MiB), %lld lines, %.1f bytes per line, %.0f%% "
      "tab-indented, generated in %.2f s\n",
      setup.source.c_str(), static_cast<unsigned long long>(stats.bytes),
      static_cast<double>(stats.bytes) / (1 << 20), static_cast<long long>(stats.lines),
      static_cast<double>(stats.bytes) / static_cast<double>(stats.lines),
      100.0 * static_cast<double>(stats.tabLines) / static_cast<double>(stats.lines),
      generateSeconds);
  std::printf(
      "line-position document: %lld lines; every figure is a median of runs, each "
      "right after cat of the file\n",
      static_cast<long long>(setup.positionLines));
  // Shows the header before the long measurements begin, even when stdout is a pipe and would hold
  // it back.
  std::fflush(stdout);
}

int Main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    Usage();
    return 2;
  }
  if (!CreateScratch()) {
    std::fprintf(stderr, "document_bench: cannot create a temporary directory\n");
    return 1;
  }
  Report report;
  BenchSetup setup;
  setup.source = ScratchPath("source.txt");
  setup.positionLines = options.positionLines;
  // The setup keeps only a pointer, so the report must live until the last figure has run.
  setup.report = &report;

  DataStats stats;
  double t0 = Now();
  // The shift turns MiB into bytes: 1024 becomes 1073741824. The figures get the size and line
  // count from stats, which this call fills, not from the size asked for.
  if (!WriteSourceFile(setup.source, options.megabytes << 20, kSourceSeed, &stats)) {
    std::fprintf(stderr, "document_bench: cannot write %s\n", setup.source.c_str());
    return 1;
  }
  setup.sourceBytes = stats.bytes;
  setup.sourceLines = stats.lines;
  PrintHeader(setup, stats, Now() - t0);

  // The source file and the setup's counts must be complete by here, since each figure works from
  // the same setup.
  RunLoad(setup);
  RunLoadMemory(setup);
  RunScan(setup);
  RunFindNext(setup);
  RunTranslate(setup);
  RunLinePosition(setup);
  report.Summary();
  return 0;  // a report, not a test: misses do not fail the run
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  return pellora::bench::Main(argc, argv);
}
