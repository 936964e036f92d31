#pragma once

#include <set>
#include <string>
#include <vector>

#include "process.h"
#include "report.h"

namespace pellora::bench {

// "path:line:text" of every line a search printed with -n; ours without the
// column, rg's without the CR of a CR LF line end. rg passes over links to
// files, so ours through them are left out. False when the run failed.
bool PrintedLines(Command command, bool ours, std::set<std::string>* lines);

// Notes how many lines (or files) each side alone printed; true when the
// sets are equal.
bool LinesAgree(const std::string& what, const std::set<std::string>& ours,
                const std::set<std::string>& theirs, const char* unit = "lines");

// The median of t[0] against that of t[1], Alternate's rounds of
// pellora-search and rg; a miss when a run failed or the answers differ.
void PeerRatio(Report& report, const std::string& name, const std::vector<std::vector<double>>& t,
               double target, bool agreed);

}  // namespace pellora::bench
