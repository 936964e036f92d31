#pragma once

#include "report.h"
#include "search_options.h"

namespace pellora::bench {

// pellora-search -n on the roots.
Command PelloraLines(const SearchOptions& o, const char* text, bool oneThread = false);
// pellora-search -n against rg -n on the roots, on all cores and on one
// thread, after checking that both print the same lines.
void RunHitLineFigures(Report& report, const SearchOptions& o);
// One file of 1 GiB that holds no hit, against rg.
void RunHugeFileFigure(Report& report, const SearchOptions& o);

}  // namespace pellora::bench
