// pellora-search: the window's multi-file search, headless.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/list_order.h"
#include "search/search_engine.h"

namespace {

int Search(pellora::CommandLine& line) {
  pellora::SearchSwitches switches;
  switches.wholeWords = line.wholeWords;
  switches.deepSearch = line.deepSearch;
  pellora::SearchEngine engine(std::move(line.criteria), switches);
  std::vector<std::string> hits = engine.Run();
  std::sort(hits.begin(), hits.end(),
            [](const std::string& a, const std::string& b) { return pellora::ListTextLess(a, b); });
  std::string out;
  for (const std::string& hit : hits) {
    out += hit;
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0) return 2;
  return hits.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  pellora::CommandLine line;
  std::string error;
  if (!pellora::ParseCommandLine(argc, argv, &line, &error)) {
    std::fprintf(stderr, "pellora-search: %s\n%s", error.c_str(), pellora::kUsage);
    return 2;
  }
  if (line.help) {
    std::fputs(pellora::kUsage, stdout);
    return 0;
  }
  return Search(line);
}
