// The hit lines of pellora-search -n against rg -n, and one huge file
// scanned on every core against rg.
#include "hit_line_figures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "peer_answers.h"
#include "platform/file_io.h"
#include "process.h"
#include "read_all.h"
#include "scratch_dir.h"
#include "search/split_list.h"
#include "search_runs.h"

namespace pellora::bench {
namespace {

// Both targets are held against the ratio of the median times, ours over rg's: 0.4 means 0.4 s for
// pellora-search where rg takes 1 s.
constexpr double kHitLinesTarget = 1.0;
constexpr double kHugeFileTarget = 0.4;
constexpr std::uint64_t kHugeFileBytes = std::uint64_t{1} << 30;
constexpr const char* kAbsent = "pellora_absent_text_4711";

// The tag goes into the notes and the figure's name, such as hit_lines_mutex_j1; the text is what
// both programs search for.
struct LineCase {
  const char* tag;
  const char* text;
};
constexpr LineCase kLineCases[] = {{"mutex", "mutex"}, {"export_symbol_gpl", "EXPORT_SYMBOL_GPL"}};

Command RgLines(const SearchOptions& o, const char* text, bool oneThread) {
  Command c = RgCommand(o, text, oneThread);
  // This overwrites the argument RgCommand put right after the program name, so it depends on the
  // order in which RgCommand builds its list. --no-heading keeps the path on each line, where
  // PrintedLines looks for it.
  c.argv[1] = "-n";
  c.argv.insert(c.argv.begin() + 2, "--no-heading");
  return c;
}

// Runs both programs once, outside the timing. A failed run counts as disagreement, so the rounds
// are still timed but PeerRatio reports no ratio.
bool SameLines(const SearchOptions& o, const LineCase& c, bool oneThread) {
  std::set<std::string> ours, theirs;
  if (!PrintedLines(PelloraLines(o, c.text, oneThread), true, &ours) ||
      !PrintedLines(RgLines(o, c.text, oneThread), false, &theirs)) {
    Report::Note(std::string(c.tag) + ": a run for the line check failed");
    return false;
  }
  return LinesAgree(std::string(c.tag) + (oneThread ? " -j 1" : ""), ours, theirs);
}

// Source-like lines without the absent text, a block written again and
// again; on disk before the timing, so that no write-back runs beside it.
bool WriteHugeFile(const std::string& path) {
  std::string block;
  // The block ends with the first line that brings it to 1 MiB, so it holds whole lines only, and
  // 1024 of them reach the 1 GiB.
  for (int i = 0; block.size() < (1u << 20); ++i)
    block += "static int field_" + std::to_string(i) + " = mutex_lock(&dev->lock); /* x */\n";
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  bool written = static_cast<bool>(fd);
  for (std::uint64_t n = 0; written && n < kHugeFileBytes; n += block.size())
    written = WriteFull(fd.Get(), block.data(), block.size());
  return written && ::fsync(fd.Get()) == 0;
}

}  // namespace

Command PelloraLines(const SearchOptions& o, const char* text, bool oneThread) {
  Command c = PelloraCommand(o, text, oneThread);
  c.argv.insert(c.argv.begin() + 1, "-n");
  return c;
}

void RunHitLineFigures(Report& report, const SearchOptions& o) {
  const std::vector<std::string> items = ExtensionItems(kSearchExtensions);
  auto warm = [&] { WarmTree(o.roots, items); };
  for (const LineCase& c : kLineCases) {
    for (bool oneThread : {false, true}) {
      const bool agreed = SameLines(o, c, oneThread);
      // pellora-search must come first and rg second, since PeerRatio divides the median of t[0]
      // by that of t[1].
      auto t = Alternate(
          o.runs, warm,
          {Timed(PelloraLines(o, c.text, oneThread)), Timed(RgLines(o, c.text, oneThread))});
      PeerRatio(report, std::string("hit_lines_") + c.tag + (oneThread ? "_j1" : ""), t,
                kHitLinesTarget, agreed);
    }
  }
}

void RunHugeFileFigure(Report& report, const SearchOptions& o) {
  const std::string dir = ScratchPath("huge");
  const std::string file = dir + "/huge.c";
  if (::mkdir(dir.c_str(), 0700) != 0 || !WriteHugeFile(file)) {
    report.Failed("huge_file_absent", "s", kHugeFileTarget, "the 1 GiB file could not be written");
    return;
  }
  // PelloraCommand takes its roots from the options, so a copy points it at the directory of the
  // one file.
  SearchOptions one = o;
  one.roots = {dir};
  Command rg{{"rg", "-l", "-i", "-F", "-a", "--no-ignore", kAbsent, file}};
  // Both find nothing: the agreement is that neither lists the file.
  std::set<std::string> none;
  // Any printed line spoils the agreement: one without two colons makes PrintedLines return false,
  // and another ends up in the set.
  bool agreed = PrintedLines(PelloraCommand(one, kAbsent), false, &none) && none.empty();
  auto t =
      Alternate(o.runs, [&] { WarmCache(file); }, {Timed(PelloraCommand(one, kAbsent)), Timed(rg)});
  PeerRatio(report, "huge_file_absent", t, kHugeFileTarget, agreed);
  std::remove(file.c_str());
}

}  // namespace pellora::bench
