#pragma once

#include <functional>
#include <set>
#include <string>

#include "process.h"
#include "search_options.h"

namespace pellora::bench {

// Every searcher here says 1 when it found nothing.
inline constexpr int kMaxOkStatus = 1;

// rg with the flags that make it list the files the search lists.
Command RgCommand(const SearchOptions& o, const char* text, bool oneThread);

// rg and grep pass over symbolic links to files; the search (and ugrep) reads
// them. Links to directories are never entered, so only a path's last step
// can be a link.
bool IsLink(const std::string& path);

// The lines a command prints, one path each; false when it failed.
bool ListedPaths(Command command, std::set<std::string>* paths);

// One timed run of the command. Into a file: grep and ugrep stop at the
// first match when they write to /dev/null.
std::function<double()> Timed(Command command);

}  // namespace pellora::bench
