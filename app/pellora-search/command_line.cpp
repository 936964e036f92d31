/*
 * Turns the argument vector into a CommandLine in one pass, then makes the checks that need all
 * arguments read. Options write into *line as they are met, so it may be partly filled after a
 * false return. Operands are set aside and split into the search text and the paths after the
 * loop, which lets options and operands mix in any order.
 */
#include "command_line.h"

#include <charconv>
#include <string_view>

#include "search/split_list.h"

namespace pellora {
namespace {

// Writes *threads only on success. The end check refuses trailing text: "8" gives 8, while "8x",
// "+8", "" and "1025" fail.
bool ParseThreads(std::string_view text, int* threads) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 1024) return false;
  *threads = n;
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error) {
  bool haveExtensions = false;
  std::vector<std::string> operands;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it: in "-j -c" the value is
    // "-c".
    auto value = [&](std::string_view* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string_view v;
    // A lone "-" is an operand too, being shorter than two characters.
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      operands.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "-c") {
      line->criteria.checkCase = true;
    } else if (arg == "-w") {
      line->wholeWords = true;
    } else if (arg == "-n" || arg == "--vimgrep") {
      line->criteria.hitLines = true;
    } else if (arg == "--no-deep") {
      line->deepSearch = false;
    } else if (arg == "-0") {
      line->nulEnds = true;
    } else if (arg == "--version") {
      line->version = true;
      // Returns before the checks below, so neither -e nor operands are required.
      return true;
    } else if (arg == "-h" || arg == "--help") {
      line->help = true;
      return true;
    } else if (arg == "-j") {
      if (!value(&v) || !ParseThreads(v, &line->criteria.threads)) {
        *error = "-j needs a thread count from 1 to 1024";
        return false;
      }
    } else if (arg == "-e") {
      if (!value(&v)) {
        *error = "-e needs the extensions";
        return false;
      }
      // A repeated -e replaces the earlier list, whereas each --exclude adds to its own.
      line->criteria.extensions = ExtensionItems(v);
      haveExtensions = true;
    } else if (arg == "--exclude") {
      if (!value(&v) || ExcludedName(v).empty()) {
        *error = "--exclude needs a directory name";
        return false;
      }
      line->criteria.excludedDirs.push_back(ExcludedName(v));
    } else {
      *error = "unknown option " + std::string(arg);
      return false;
    }
  }
  if (!haveExtensions) {
    *error = "the extensions (-e) are missing";
    return false;
  }
  if (operands.size() < 2 || operands[0].empty()) {
    *error = "a search text and at least one path are needed";
    return false;
  }
  line->criteria.text = operands[0];
  line->paths.assign(operands.begin() + 1, operands.end());
  for (const std::string& path : line->paths) {
    // An empty name names no file; the engine would take it for the working directory.
    if (path.empty()) continue;
    line->criteria.roots.push_back(path.back() == '/' ? path : path + '/');
  }
  return true;
}

}  // namespace pellora
