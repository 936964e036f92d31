// The hit lines of pellora-search -n against rg -n, and one huge file
// scanned on every core against rg.
#include "hit_line_figures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "process.h"
#include "read_all.h"
#include "scratch_dir.h"
#include "search/split_list.h"
#include "search_runs.h"

namespace pellora::bench {
namespace {

constexpr double kHitLinesTarget = 1.0;
constexpr double kHugeFileTarget = 0.4;
constexpr std::uint64_t kHugeFileBytes = std::uint64_t{1} << 30;
constexpr const char* kAbsent = "pellora_absent_text_4711";

struct LineCase {
  const char* tag;
  const char* text;
};
constexpr LineCase kLineCases[] = {{"mutex", "mutex"}, {"export_symbol_gpl", "EXPORT_SYMBOL_GPL"}};

Command RgLines(const SearchOptions& o, const char* text, bool oneThread) {
  Command c = RgCommand(o, text, oneThread);
  c.argv[1] = "-n";
  c.argv.insert(c.argv.begin() + 2, "--no-heading");
  return c;
}

// "path:line:text" of every line printed; ours without the column, rg's
// without the CR of a CR LF line end. rg passes over links to files, so
// ours through them are left out; a file's lines come together, so each
// path is looked at once.
bool PrintedLines(Command command, bool ours, std::set<std::string>* lines) {
  command.stdoutPath = ScratchPath("lines.txt");
  const int status = Run(command);
  if (status < 0 || status > kMaxOkStatus) return false;
  std::ifstream in(command.stdoutPath, std::ios::binary);
  lines->clear();
  std::string lastPath;
  bool lastIsLink = false;
  for (std::string line; std::getline(in, line);) {
    const std::size_t pathEnd = line.find(':');
    const std::size_t numberEnd = line.find(':', pathEnd + 1);
    if (numberEnd == std::string::npos) return false;
    if (ours) {
      if (line.compare(0, pathEnd, lastPath) != 0) {
        lastPath.assign(line, 0, pathEnd);
        lastIsLink = IsLink(lastPath);
      }
      if (lastIsLink) continue;
      line.erase(numberEnd, line.find(':', numberEnd + 1) - numberEnd);
    } else if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines->insert(std::move(line));
  }
  return true;
}

bool SameLines(const SearchOptions& o, const LineCase& c, bool oneThread) {
  std::set<std::string> ours, theirs;
  if (!PrintedLines(PelloraLines(o, c.text, oneThread), true, &ours) ||
      !PrintedLines(RgLines(o, c.text, oneThread), false, &theirs)) {
    Report::Note(std::string(c.tag) + ": a run for the line check failed");
    return false;
  }
  std::size_t onlyOurs = 0, onlyTheirs = 0;
  for (const std::string& l : ours) onlyOurs += theirs.count(l) == 0;
  for (const std::string& l : theirs) onlyTheirs += ours.count(l) == 0;
  Report::Note(std::string(c.tag) + (oneThread ? " -j 1" : "") + ": " +
               std::to_string(ours.size()) + " lines; " + std::to_string(onlyOurs) +
               " only in pellora-search, " + std::to_string(onlyTheirs) + " only in rg");
  return onlyOurs == 0 && onlyTheirs == 0;
}

void Ratio(Report& report, const std::string& name, const std::vector<std::vector<double>>& t,
           double target, bool agreed) {
  if (t.empty()) {
    report.Failed(name, "s", target, "a run failed");
  } else if (!agreed) {
    report.Failed(name, "s", target, "MISMATCH of the lines or files found");
  } else {
    Report::Note(name + ": pellora-search " + JoinSig3(t[0]) + " s, rg " + JoinSig3(t[1]) + " s");
    const double mine = Median(t[0]);
    report.Figure(name, mine, "s", mine / Median(t[1]), target);
  }
}

// Source-like lines without the absent text, a block written again and
// again; on disk before the timing, so that no write-back runs beside it.
bool WriteHugeFile(const std::string& path) {
  std::string block;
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
      auto t = Alternate(
          o.runs, warm,
          {Timed(PelloraLines(o, c.text, oneThread)), Timed(RgLines(o, c.text, oneThread))});
      Ratio(report, std::string("hit_lines_") + c.tag + (oneThread ? "_j1" : ""), t,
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
  SearchOptions one = o;
  one.roots = {dir};
  Command rg{{"rg", "-l", "-i", "-F", "-a", "--no-ignore", kAbsent, file}};
  // Both find nothing: the agreement is that neither lists the file.
  std::set<std::string> none;
  bool agreed = PrintedLines(PelloraCommand(one, kAbsent), false, &none) && none.empty();
  auto t =
      Alternate(o.runs, [&] { WarmCache(file); }, {Timed(PelloraCommand(one, kAbsent)), Timed(rg)});
  Ratio(report, "huge_file_absent", t, kHugeFileTarget, agreed);
  std::remove(file.c_str());
}

}  // namespace pellora::bench
