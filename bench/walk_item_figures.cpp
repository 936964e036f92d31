#include "walk_item_figures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "process.h"
#include "read_all.h"
#include "scratch_dir.h"
#include "search_runs.h"

namespace pellora::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kTarget = 1.0;
constexpr const char* kText = "mutex";
constexpr int kSourceDirs = 100;
constexpr int kBuildFiles = 10000;
// Made once and kept: the tree is the same on every run.
constexpr const char* kCompleteMarker = ".complete";

const char* const kWords[] = {"int",   "return", "static", "struct", "void",  "lock",
                              "count", "buffer", "while",  "if",     "const", "size"};

// About bytes of source-like lines; one file in four holds the text.
std::string Body(std::mt19937& random, std::size_t bytes) {
  std::string text;
  const bool hit = random() % 4 == 0;
  while (text.size() < bytes) {
    for (int w = 0; w < 8; ++w) {
      text += kWords[random() % std::size(kWords)];
      text += ' ';
    }
    text += '\n';
  }
  if (hit) text.insert(random() % text.size(), "Mutex_lock ");
  return text;
}

// prefix, n, suffix: formatted, as GCC 12 misreads chained operator+ at -O3.
std::string Numbered(const char* prefix, int n, const char* suffix) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%d%s", prefix, n, suffix);
  return name;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// src/dNN/ with sources, names without an extension, other files, a few
// *.cache and nested build folders; build/ with 10,000 candidates; hidden
// files and folders the walk never sees either way.
void MakeTree(const fs::path& root) {
  std::mt19937 random(2026);
  const char* bare[] = {"Makefile", "README", "Kconfig", "configure"};
  for (int d = 0; d < kSourceDirs; ++d) {
    const fs::path dir = root / "src" / Numbered("d", d, "");
    fs::create_directories(dir);
    for (int f = 0; f < 30; ++f)
      Write(dir / Numbered("f", f, f % 3 ? ".c" : ".h"), Body(random, 6000));
    for (const char* name : bare) Write(dir / name, Body(random, 2000));
    Write(dir / "notes.txt", Body(random, 2000));
    Write(dir / ".hidden", Body(random, 2000));
    if (d % 10 == 0) {
      fs::create_directories(dir / "objs.cache");
      Write(dir / "objs.cache" / "c.c", Body(random, 2000));
      fs::create_directories(dir / "build");
      Write(dir / "build" / "gen.c", Body(random, 2000));
    }
  }
  fs::create_directories(root / "build");
  for (int f = 0; f < kBuildFiles; ++f) {
    const char* ext[] = {".c", ".h", ""};
    Write(root / "build" / Numbered("b", f, ext[f % 3]), Body(random, 4000));
  }
  fs::create_directories(root / ".git");
  Write(root / ".git" / "config", Body(random, 2000));
  Write(root / kCompleteMarker, "");
}

// The tree's place: PELLORA_WALK_TREE (kept from run to run) or the scratch
// directory (removed at the end).
fs::path TreePath(bool* keep) {
  const char* kept = std::getenv("PELLORA_WALK_TREE");
  *keep = kept && *kept;
  return *keep ? fs::path(kept) : fs::path(ScratchPath("walk-items"));
}

Command Ours(const SearchOptions& o, const std::string& root) {
  return {{o.pellora, "-e", ".c;.h;.", "--exclude", "build", "--exclude", "*.cache", kText, root}};
}

// Later globs win: everything, less names with a dot after the first byte,
// plus *.c and *.h; less the left-out folders and anything hidden.
Command Rg(const std::string& root) {
  return {{"rg", "-l",        "-i", "-F",  "-a",  "--no-ignore", "-g", "*",
           "-g", "!?*.*",     "-g", "*.c", "-g",  "*.h",         "-g", "!build/",
           "-g", "!*.cache/", "-g", "!.*", kText, root}};
}

}  // namespace

void RunWalkItemFigures(Report& report, const SearchOptions& o) {
  bool keep = false;
  const fs::path tree = TreePath(&keep);
  if (!fs::exists(tree / kCompleteMarker)) {
    fs::remove_all(tree);
    MakeTree(tree);
  }
  const std::string root = tree.string();
  std::set<std::string> ours, theirs;
  const bool ran = ListedPaths(Ours(o, root), &ours) && ListedPaths(Rg(root), &theirs);
  Report::Note("walk_items: pellora-search lists " + std::to_string(ours.size()) + " files, rg " +
               std::to_string(theirs.size()) + "; " + std::to_string(kBuildFiles) +
               " files in the left-out build/");
  std::vector<std::vector<double>> t;
  if (ran)
    t = Alternate(o.runs, [&] { WarmTree({root}, {".*"}); },
                  {Timed(Ours(o, root)), Timed(Rg(root))});
  if (!t.empty())
    Report::Note("walk_items: pellora-search " + JoinSig3(t[0]) + " s, rg " + JoinSig3(t[1]) +
                 " s");
  if (t.empty() || ours.empty()) {
    report.Failed("walk_items", "s", kTarget, "a run failed or found nothing");
  } else if (ours != theirs) {
    report.Failed("walk_items", "s", kTarget, "MISMATCH of the files found");
  } else {
    const double m = Median(t[0]);
    report.Figure("walk_items", m, "s", m / Median(t[1]), kTarget);
  }
  if (!keep) fs::remove_all(tree);
}

}  // namespace pellora::bench
