#pragma once

#include <string>

#include "search/search_engine.h"

namespace pellora {

struct CommandLine {
  SearchCriteria criteria;
  bool wholeWords = false;
  bool deepSearch = true;
  bool help = false;
};

// Reads pellora-search's arguments; false with a message in *error on a
// usage error.
bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error);

inline constexpr const char* kUsage =
    "usage: pellora-search [-c] [-w] [--no-deep] [-j N] -e EXTENSIONS TEXT PATH...\n"
    "  Prints, one per line and sorted, every file under the PATHs that holds TEXT.\n"
    "  -e EXTENSIONS  extension items such as \".c;.h\" or \".*\" (separated by ; , | or blanks)\n"
    "  -c             check case\n"
    "  -w             whole words\n"
    "  --no-deep      do not search subdirectories\n"
    "  -j N           use N threads (default: one per core)\n"
    "Exit status: 0 when a file was found, 1 when none was, 2 on a usage error.\n";

}  // namespace pellora
