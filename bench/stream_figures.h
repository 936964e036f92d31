#pragma once

#include "report.h"
#include "search_options.h"

namespace pellora::bench {

// pellora-search -n printing a great deal: its peak memory against the size
// of what it prints, and how soon a reader that takes one line and goes
// (| head -1) sees it end, against the whole run.
void RunStreamFigures(Report& report, const SearchOptions& o);
// -n on one line of 256 MiB without the text, against grep -n.
void RunLongLineFigure(Report& report, const SearchOptions& o);

}  // namespace pellora::bench
