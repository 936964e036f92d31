/*
 * Turns a benchmark's arguments into SearchOptions and those into the argument list of a
 * pellora-search run.
 */
#include "search_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pellora::bench {
namespace {

bool Parse(int argc, char** argv, SearchOptions* o) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    // Each option needs a value, so one standing last is refused.
    if (i + 1 >= argc) return false;
    if (std::strcmp(argv[i], "--pellora") == 0) {
      o->pellora = argv[++i];
    } else if (std::strcmp(argv[i], "--runs") == 0) {
      // Text without a number gives 0, which the final check refuses.
      o->runs = std::atoi(argv[++i]);
    } else {
      return false;
    }
  }
  // Steps over the "--"; without one, i is already argc, no root is added and the final check
  // fails.
  for (++i; i < argc; ++i) {
    // "src//" becomes "src", while "/" stays.
    std::string root = argv[i];
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (!root.empty()) o->roots.push_back(root);
  }
  return !o->pellora.empty() && o->runs > 0 && !o->roots.empty();
}

}  // namespace

Command PelloraCommand(const SearchOptions& o, const char* text, bool oneThread) {
  Command c{{o.pellora}};
  if (oneThread) c.argv.insert(c.argv.end(), {"-j", "1"});
  c.argv.insert(c.argv.end(), {"-e", kSearchExtensions, text});
  c.argv.insert(c.argv.end(), o.roots.begin(), o.roots.end());
  return c;
}

bool ParseSearchOptions(int argc, char** argv, const char* program, SearchOptions* o) {
  if (Parse(argc, argv, o)) return true;
  std::fprintf(stderr, "usage: %s --pellora PATH [--runs N] -- ROOT...\n", program);
  return false;
}

}  // namespace pellora::bench
