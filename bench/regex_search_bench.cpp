// pellora-search's regular expressions against rg with the same options on
// the kernel tree, on all cores and on one thread, and on one generated
// 1 GiB text file that holds no hit; every answer (the files listed, the
// lines printed) is checked against rg's before any figure is printed.
#include <set>
#include <string>
#include <vector>

#include "peer_answers.h"
#include "process.h"
#include "read_all.h"
#include "regex_huge_figure.h"
#include "report.h"
#include "scratch_dir.h"
#include "search/split_list.h"
#include "search_options.h"
#include "search_runs.h"

namespace pellora::bench {
namespace {

constexpr double kRgTarget = 1.0;

struct RegexCase {
  const char* tag;  // in the figures' names
  const char* pattern;
  bool wholeWords;
  bool lines;  // timed with -n too
};
constexpr RegexCase kCases[] = {
    {"resume", "[A-Z]+_RESUME", false, true},  // a literal suffix
    {"alternatives", "ERR_SYS|PME_TURN_OFF|LINK_REQ_RST|CFG_BME_EVT", false, true},
    {"no_literal", R"(\w{5}\s+\w{5}\s+\w{5}\s+\w{5}\s+\w{5})", false, false},
    {"words_suspend", "[A-Z]+_SUSPEND", true, false},
};

// What one run asks of both searchers besides the pattern.
struct Mode {
  bool wholeWords = false;
  bool lines = false;  // -n: the lines instead of the files
  bool oneThread = false;
};

Command Ours(const SearchOptions& o, const char* pattern, Mode m) {
  Command c = PelloraCommand(o, pattern, m.oneThread);
  std::vector<std::string> flags{"-E"};
  if (m.wholeWords) flags.emplace_back("-w");
  if (m.lines) flags.emplace_back("-n");
  c.argv.insert(c.argv.begin() + 1, flags.begin(), flags.end());
  return c;
}

// rg reads the pattern as a regular expression of the same syntax; -i is
// pellora-search's default letter case.
Command Rg(const SearchOptions& o, const char* pattern, Mode m) {
  Command c{{"rg", m.lines ? "-n" : "-l", "-i", "-a", "--no-ignore", "-g", "*.c", "-g", "*.h", "-g",
             "!.*"}};
  if (m.lines) c.argv.emplace_back("--no-heading");
  if (m.wholeWords) c.argv.emplace_back("-w");
  if (m.oneThread) c.argv.insert(c.argv.end(), {"-j", "1"});
  c.argv.insert(c.argv.end(), {"-e", pattern});
  c.argv.insert(c.argv.end(), o.roots.begin(), o.roots.end());
  return c;
}

// The files or lines each side gave, ours through links to files left out
// as rg passes over them; false when a run failed.
bool Answers(const SearchOptions& o, const RegexCase& c, Mode m, std::set<std::string>* ours,
             std::set<std::string>* theirs) {
  if (m.lines)
    return PrintedLines(Ours(o, c.pattern, m), true, ours) &&
           PrintedLines(Rg(o, c.pattern, m), false, theirs);
  if (!ListedPaths(Ours(o, c.pattern, m), ours) || !ListedPaths(Rg(o, c.pattern, m), theirs))
    return false;
  std::erase_if(*ours, IsLink);
  return true;
}

struct Run {
  std::string name;
  const RegexCase* c;
  Mode mode;
  bool agreed = false;
};

std::vector<Run> Runs() {
  std::vector<Run> runs;
  for (const RegexCase& c : kCases) {
    for (bool lines : {false, true}) {
      if (lines && !c.lines) continue;
      for (bool oneThread : {false, true}) {
        std::string name = std::string(lines ? "regex_lines_" : "regex_") + c.tag;
        if (oneThread) name += "_j1";
        runs.push_back({name, &c, {c.wholeWords, lines, oneThread}});
      }
    }
  }
  return runs;
}

bool Agrees(const SearchOptions& o, const Run& r) {
  std::set<std::string> ours, theirs;
  if (!Answers(o, *r.c, r.mode, &ours, &theirs)) {
    Report::Note(r.name + ": a run for the answer check failed");
    return false;
  }
  if (ours.empty()) Report::Note(r.name + ": nothing found, which proves little");
  return LinesAgree(r.name, ours, theirs, r.mode.lines ? "lines" : "files");
}

int RunRegexBench(const SearchOptions& o) {
  if (!CreateScratch()) return 2;
  const std::vector<std::string> items = ExtensionItems(kSearchExtensions);
  Report::Note("regex_search_bench: " + std::to_string(CollectCandidates(o.roots, items).size()) +
               " candidate files, extensions " + kSearchExtensions + ", " + std::to_string(o.runs) +
               " rounds, warm cache");
  std::vector<Run> runs = Runs();
  for (Run& r : runs) r.agreed = Agrees(o, r);
  const HugeRegexFile huge(o);
  const bool hugeAgreed = huge.Agrees();
  Report report;
  auto warm = [&] { WarmTree(o.roots, items); };
  for (const Run& r : runs) {
    auto t = Alternate(o.runs, warm,
                       {Timed(Ours(o, r.c->pattern, r.mode)), Timed(Rg(o, r.c->pattern, r.mode))});
    PeerRatio(report, r.name, t, kRgTarget, r.agreed);
  }
  huge.Figure(report, hugeAgreed);
  report.Summary();
  RemoveScratch();
  return 0;
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  pellora::bench::SearchOptions options;
  if (!pellora::bench::ParseSearchOptions(argc, argv, "regex_search_bench", &options)) return 2;
  return pellora::bench::RunRegexBench(options);
}
