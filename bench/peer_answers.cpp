/*
 * Brings the output of two search programs to a common form, compares it, and turns their timings
 * into one figure. PrintedLines runs a command into a scratch file and fills a set from it,
 * LinesAgree counts what either set lacks, and PeerRatio takes that verdict with the timings. Each
 * PrintedLines call asks for the same scratch name, so calls must not overlap.
 */
#include "peer_answers.h"

#include <fstream>

#include "scratch_dir.h"
#include "search_runs.h"

namespace pellora::bench {

bool PrintedLines(Command command, bool ours, std::set<std::string>* lines) {
  command.stdoutPath = ScratchPath("lines.txt");
  const int status = Run(command);
  if (status < 0 || status > kMaxOkStatus) return false;
  std::ifstream in(command.stdoutPath, std::ios::binary);
  lines->clear();
  // A file's lines come together, so each path is looked at once.
  std::string lastPath;
  bool lastIsLink = false;
  for (std::string line; std::getline(in, line);) {
    const std::size_t pathEnd = line.find(':');
    // Without a colon pathEnd is npos, and npos + 1 wraps to 0, so this search finds nothing
    // either and the whole call fails.
    const std::size_t numberEnd = line.find(':', pathEnd + 1);
    if (numberEnd == std::string::npos) return false;
    if (ours) {
      if (line.compare(0, pathEnd, lastPath) != 0) {
        lastPath.assign(line, 0, pathEnd);
        lastIsLink = IsLink(lastPath);
      }
      if (lastIsLink) continue;
      // In "a.c:12:5:x" numberEnd is 6 and the next colon is at 8, so two characters go and
      // "a.c:12:x" is left.
      line.erase(numberEnd, line.find(':', numberEnd + 1) - numberEnd);
    } else if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines->insert(std::move(line));
  }
  return true;
}

bool LinesAgree(const std::string& what, const std::set<std::string>& ours,
                const std::set<std::string>& theirs, const char* unit) {
  std::size_t onlyOurs = 0, onlyTheirs = 0;
  for (const std::string& l : ours) onlyOurs += theirs.count(l) == 0;
  for (const std::string& l : theirs) onlyTheirs += ours.count(l) == 0;
  Report::Note(what + ": " + std::to_string(ours.size()) + " " + unit + "; " +
               std::to_string(onlyOurs) + " only in pellora-search, " + std::to_string(onlyTheirs) +
               " only in rg");
  return onlyOurs == 0 && onlyTheirs == 0;
}

void PeerRatio(Report& report, const std::string& name, const std::vector<std::vector<double>>& t,
               double target, bool agreed) {
  // An empty t has to be ruled out before t[0] and t[1] are read.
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

}  // namespace pellora::bench
