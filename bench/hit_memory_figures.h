#pragma once

#include "report.h"
#include "search_options.h"

namespace pellora::bench {

// The heap a search's hits take, per path, against the paths' own bytes:
// the engine run in this process on the roots for a text in most files.
void RunHitMemoryFigure(Report& report, const SearchOptions& o);

}  // namespace pellora::bench
