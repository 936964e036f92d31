#pragma once

#include "report.h"
#include "search_options.h"

namespace pellora::bench {

// pellora-search with the extension item "." and left-out folders against rg
// with the same globs, on a generated tree whose build/ holds 10,000 files.
void RunWalkItemFigures(Report& report, const SearchOptions& o);

}  // namespace pellora::bench
