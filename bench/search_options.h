#pragma once

#include <string>
#include <vector>

#include "process.h"

namespace pellora::bench {

// The search benchmarks' command line: --pellora PATH [--runs N] -- ROOT...
struct SearchOptions {
  std::string pellora;  // the pellora-search program
  int runs = 5;
  std::vector<std::string> roots;  // without a trailing '/', so every tool prints the same paths
};

// The extensions every searcher is given.
inline constexpr const char* kSearchExtensions = ".c;.h";

// pellora-search for the text in the roots; one thread when asked, else one per core.
Command PelloraCommand(const SearchOptions& o, const char* text, bool oneThread = false);

// False, with a usage line on standard error, when the line is not that.
bool ParseSearchOptions(int argc, char** argv, const char* program, SearchOptions* o);

}  // namespace pellora::bench
