// pellora-search: the window's multi-file search, headless.

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line.h"
#include "hit_line_printer.h"
#include "match/matcher.h"
#include "name_form.h"
#include "output_writer.h"
#include "platform/terminal_name.h"
#include "platform/version.h"
#include "reader_watch.h"
#include "search/search_engine.h"

namespace {

using pellora::NameForm;

// Writes out what is left and gives the exit status: 2 when any write failed.
int Finish(pellora::OutputWriter& out, int status) {
  if (out.Flush()) return status;
  // A reader that has gone away (| head -1) wants no more and no complaint.
  if (out.Error() != EPIPE)
    std::fprintf(stderr, "pellora-search: write error: %s\n", std::strerror(out.Error()));
  return 2;
}

// Tells each PATH that could not be read; false when there was one.
bool ReportRoots(const pellora::CommandLine& line, const pellora::SearchEngine& engine,
                 const NameForm& form) {
  bool allRead = true;
  std::size_t root = 0;
  for (const std::string& path : line.paths) {
    // The empty PATH has no root: it names no file.
    const int error = path.empty() ? ENOENT : engine.RootError(root++);
    if (error == 0) continue;
    std::fprintf(stderr, "pellora-search: %s: %s\n", form.ForErrors(path).c_str(),
                 std::strerror(error));
    allRead = false;
  }
  return allRead;
}

// Tells why the pattern cannot be compiled, before any file is read; false
// when it can.
bool PatternRefused(const pellora::MatchOptions& match) {
  const pellora::CompiledMatcher compiled =
      pellora::CompileMatcher(match, pellora::MatchFlavor::kFileScan);
  if (!compiled.error) return false;
  std::fprintf(stderr, "pellora-search: %s\n",
               pellora::DescribePatternError(*compiled.error).c_str());
  return true;
}

// Names each file the pattern was too complex for; false when there was one:
// such a file is neither a hit nor a miss.
bool ReportNotSearched(pellora::SearchEngine& engine, const NameForm& form) {
  const std::vector<std::string> skipped = engine.TakeNotSearched();
  for (const std::string& path : skipped)
    std::fprintf(stderr, "pellora-search: not searched: the pattern is too complex for %s\n",
                 form.ForErrors(path).c_str());
  return skipped.empty();
}

// The files found, sorted as the results list is; false when there is none.
bool WriteFiles(pellora::SearchEngine& engine, const NameForm& form, bool nulEnds,
                pellora::OutputWriter& out) {
  const pellora::HitPaths hits = engine.TakeHitPaths();
  const std::string_view end = nulEnds ? std::string_view("\0", 1) : "\n";
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (form.Raw())
      out.Write(hits[i]);
    else
      out.Write(form.ForOutput(std::string(hits[i])));
    out.Write(end);
  }
  return !hits.empty();
}

int Search(pellora::CommandLine& line, pellora::OutputWriter& out) {
  const NameForm form(line.nulEnds);
  pellora::SearchSwitches switches;
  switches.wholeWords = line.criteria.match.wholeWord;
  switches.deepSearch = line.deepSearch;
  const bool hitLines = line.criteria.hitLines;
  pellora::SearchEngine engine(std::move(line.criteria), switches);
  // Each file's lines are printed as soon as its turn in the results order comes.
  pellora::HitLinePrinter printer(form, line.nulEnds, out);
  if (hitLines) engine.SetHitLineSink(&printer);
  std::atomic<bool> readerGone{false};
  {
    const pellora::ReaderWatch watch(STDOUT_FILENO, [&engine, &readerGone] {
      readerGone = true;
      engine.Cancel();
    });
    engine.Start();
    engine.Wait();
  }
  const bool allRead = ReportRoots(line, engine, form);
  const bool allSearched = ReportNotSearched(engine, form);
  const bool found = hitLines ? printer.Found() : WriteFiles(engine, form, line.nulEnds, out);
  const int status = Finish(out, !allRead || !allSearched ? 2 : found ? 0 : 1);
  // The output was cut short, as a failed write would have told.
  return readerGone ? 2 : status;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe then shows as EPIPE, and a file-size limit as EFBIG, from
  // write instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  pellora::CommandLine line;
  std::string error;
  if (!pellora::ParseCommandLine(argc, argv, &line, &error)) {
    std::fprintf(stderr, "pellora-search: %s\n%s", error.c_str(), pellora::kUsage);
    return 2;
  }
  pellora::OutputWriter out(STDOUT_FILENO);
  if (line.help || line.version) {
    out.Write(line.help ? std::string(pellora::kUsage)
                        : std::string("pellora-search ") + pellora::kVersion + "\n");
    return Finish(out, 0);
  }
  if (PatternRefused(line.criteria.match)) return 2;
  return Search(line, out);
}
