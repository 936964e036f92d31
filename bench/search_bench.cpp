// Measures pellora-search against ripgrep, ugrep and grep on real trees, in
// the same run and on a warm cache, after checking that all of them find the
// same files; and against the floor of reading every candidate once.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hit_line_figures.h"
#include "hit_memory_figures.h"
#include "process.h"
#include "read_all.h"
#include "report.h"
#include "scratch_dir.h"
#include "search/split_list.h"
#include "search_options.h"
#include "search_runs.h"
#include "stream_figures.h"
#include "walk_item_figures.h"

namespace pellora::bench {
namespace {

constexpr double kRgTarget = 1.0;
constexpr double kFloorTarget = 1.5;
// The peers other than rg are shown for comparison only: their lines always pass.
constexpr double kInformational = 1000;

struct TextCase {
  const char* tag;  // in the figures' names
  const char* text;
};
constexpr TextCase kCases[] = {
    {"mutex", "mutex"},
    {"export_symbol_gpl", "EXPORT_SYMBOL_GPL"},
    {"absent", "pellora_absent_text_4711"},  // every candidate read to its end
    {"include", "include"},                  // in nearly every candidate: a hit per file
};

using PathSet = std::set<std::string>;

// The peers other than rg with the flags that make them answer as the search does.
Command UgrepCommand(const SearchOptions& o, const char* text) {
  Command c{{"ugrep", "-l", "-i", "-F", "-r", "-a", "--include=*.c", "--include=*.h", text}};
  c.argv.insert(c.argv.end(), o.roots.begin(), o.roots.end());
  return c;
}

Command GrepCommand(const SearchOptions& o, const char* text) {
  Command c{{"grep", "-rl", "-i", "-F", "-a", "--include=*.c", "--include=*.h", "--exclude=.*",
             "--exclude-dir=.*", text}};
  c.argv.insert(c.argv.end(), o.roots.begin(), o.roots.end());
  return c;
}

template <class Paths>
PathSet ThroughFileLinks(const Paths& paths) {
  PathSet linked;
  for (const std::string& p : paths) {
    if (IsLink(p)) linked.insert(p);
  }
  return linked;
}

// grep's --exclude-dir='.*' skips a root with a hidden step as well.
void NoteHiddenRoots(const std::vector<std::string>& roots) {
  for (const std::string& r : roots) {
    if (r[0] == '.' || r.find("/.") != std::string::npos)
      Report::Note("grep will skip the root " + r + ": a step of it begins with a dot");
  }
}

PathSet Minus(const PathSet& a, const PathSet& b) {
  PathSet out;
  for (const std::string& p : a) {
    if (!b.count(p)) out.insert(p);
  }
  return out;
}

std::string Examples(const PathSet& paths) {
  std::string s;
  int n = 0;
  for (auto it = paths.begin(); it != paths.end() && n < 3; ++it, ++n) s += "\n#     " + *it;
  return s;
}

// Prints a MISMATCH with a few paths from either side when the sets differ.
bool Agree(const std::string& what, const PathSet& ours, const PathSet& theirs) {
  PathSet onlyOurs = Minus(ours, theirs), onlyTheirs = Minus(theirs, ours);
  if (onlyOurs.empty() && onlyTheirs.empty()) return true;
  Report::Note("MISMATCH " + what + ": " + std::to_string(onlyOurs.size()) +
               " files only in pellora-search" + Examples(onlyOurs));
  Report::Note("MISMATCH " + what + ": " + std::to_string(onlyTheirs.size()) +
               " files only in the peer" + Examples(onlyTheirs));
  return false;
}

// Which contenders found the same files as the search.
struct Agreement {
  bool rg = false, grep = false, ugrep = false, oneThread = false;
};

// Runs the peer once and compares the files it lists with the expected ones.
bool PeerAgrees(const std::string& what, const Command& peer, const PathSet& expected) {
  PathSet listed;
  if (!ListedPaths(peer, &listed)) {
    Report::Note(what + " failed");
    return false;
  }
  return Agree(what, expected, listed);
}

Agreement CheckAgreement(const SearchOptions& o, const TextCase& c) {
  Agreement a;
  PathSet ours;
  std::string tag = std::string(c.tag) + ": ";
  if (!ListedPaths(PelloraCommand(o, c.text, false), &ours)) {
    Report::Note(tag + "pellora-search failed");
    return a;
  }
  PathSet linked = ThroughFileLinks(ours);
  PathSet unlinked = Minus(ours, linked);
  Report::Note(tag + "pellora-search lists " + std::to_string(ours.size()) + " files, " +
               std::to_string(linked.size()) + " of them through links to files");
  std::string peer = std::string(c.tag) + " ";
  a.oneThread = PeerAgrees(peer + "pellora-search -j 1", PelloraCommand(o, c.text, true), ours);
  a.rg = PeerAgrees(peer + "rg", RgCommand(o, c.text, false), unlinked);
  a.grep = PeerAgrees(peer + "grep", GrepCommand(o, c.text), unlinked);
  a.ugrep = PeerAgrees(peer + "ugrep", UgrepCommand(o, c.text), ours);
  return a;
}

// Rounds of every contender in turn, each run right after the trees were
// read into the cache. A contender that fails once is left out from then on
// and has no times.
std::vector<std::vector<double>> TimeRounds(int runs, const std::function<void()>& warm,
                                            const std::vector<std::function<double()>>& runners) {
  std::vector<std::vector<double>> times(runners.size());
  std::vector<bool> failed(runners.size(), false);
  for (int r = 0; r < runs; ++r) {
    for (std::size_t i = 0; i < runners.size(); ++i) {
      if (failed[i]) continue;
      warm();
      double s = runners[i]();
      if (s < 0) {
        failed[i] = true;
        times[i].clear();
      } else {
        times[i].push_back(s);
      }
    }
  }
  return times;
}

void RatioFigure(Report& report, const std::string& name, const std::vector<double>& mine,
                 const std::vector<double>& base, double target, bool agreed) {
  if (mine.empty() || base.empty()) {
    report.Failed(name, "s", target, "a run failed");
  } else if (!agreed) {
    report.Failed(name, "s", target,
                  "MISMATCH of the files found (medians " + Sig3(Median(mine)) + " s against " +
                      Sig3(Median(base)) + " s)");
  } else {
    double m = Median(mine);
    report.Figure(name, m, "s", m / Median(base), target);
  }
}

void RunCase(Report& report, const SearchOptions& o, const TextCase& c,
             const std::vector<std::string>& candidates, const std::function<void()>& warm) {
  Agreement a = CheckAgreement(o, c);
  enum { kReadAll, kPellora, kRg, kUgrep, kGrep, kPelloraJ1, kRgJ1 };
  const char* labels[] = {"read_all", "pellora-search",      "rg",     "ugrep",
                          "grep",     "pellora-search -j 1", "rg -j 1"};
  std::vector<std::vector<double>> t =
      TimeRounds(o.runs, warm,
                 {[&] { return ReadAll(candidates).seconds; },
                  Timed(PelloraCommand(o, c.text, false)), Timed(RgCommand(o, c.text, false)),
                  Timed(UgrepCommand(o, c.text)), Timed(GrepCommand(o, c.text)),
                  Timed(PelloraCommand(o, c.text, true)), Timed(RgCommand(o, c.text, true))});
  std::string tag = c.tag;
  for (std::size_t i = 0; i < t.size(); ++i)
    Report::Note(tag + ": " + labels[i] + " " + JoinSig3(t[i]) + " s");
  if (!t[kReadAll].empty() && !t[kRg].empty())
    Report::Note(tag + ": rg / read_all " + Sig3(Median(t[kRg]) / Median(t[kReadAll])));

  RatioFigure(report, "search_" + tag, t[kPellora], t[kRg], kRgTarget, a.rg);
  RatioFigure(report, "search_" + tag + "_j1", t[kPelloraJ1], t[kRgJ1], kRgTarget,
              a.rg && a.oneThread);
  RatioFigure(report, "search_" + tag + "_vs_read_all", t[kPellora], t[kReadAll], kFloorTarget,
              true);
  RatioFigure(report, "info_ugrep_" + tag, t[kUgrep], t[kRg], kInformational, a.ugrep);
  RatioFigure(report, "info_grep_" + tag, t[kGrep], t[kRg], kInformational, a.grep);
}

int RunSearchBench(const SearchOptions& o) {
  if (!CreateScratch()) return 2;
  std::vector<std::string> items = ExtensionItems(kSearchExtensions);
  std::vector<std::string> candidates = CollectCandidates(o.roots, items);
  ReadTotals totals = ReadAll(candidates);
  std::string roots;
  for (const std::string& r : o.roots) roots += " " + r;
  Report::Note("search_bench: " + std::to_string(candidates.size()) + " candidate files, " +
               std::to_string(totals.bytes >> 20) + " MiB (" + std::to_string(totals.unreadable) +
               " unreadable), in" + roots + "; " + std::to_string(o.runs) +
               " rounds, warm cache, extensions " + kSearchExtensions);
  Report::Note(std::to_string(ThroughFileLinks(candidates).size()) +
               " candidates are symbolic links to files");
  NoteHiddenRoots(o.roots);
  Report report;
  auto warm = [&] { WarmTree(o.roots, items); };
  for (const TextCase& c : kCases) RunCase(report, o, c, candidates, warm);
  RunHitMemoryFigure(report, o);
  RunHitLineFigures(report, o);
  RunHugeFileFigure(report, o);
  RunStreamFigures(report, o);
  RunLongLineFigure(report, o);
  RunWalkItemFigures(report, o);
  report.Summary();
  RemoveScratch();
  return 0;
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  pellora::bench::SearchOptions options;
  if (!pellora::bench::ParseSearchOptions(argc, argv, "search_bench", &options)) return 2;
  return pellora::bench::RunSearchBench(options);
}
