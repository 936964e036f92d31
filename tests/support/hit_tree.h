#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/list_order.h"
#include "support/temp_dir.h"

namespace pellora::test {

// A tree where most files hold "needle": names that differ only in letter
// case, long shared prefixes, nested and flat directories, and one folder of
// more files than a worker keeps to itself. Returns the paths that hold it,
// in list order (ListTextLess).
inline std::vector<std::string> MakeHitTree(const TempDir& dir) {
  const std::string dirs[] = {"a",           "A",        "b/c",           "B/c/Deep",
                              "shared/long", "shared/L", "shared/long/x", "many"};
  std::vector<std::string> hits;
  int n = 0;
  for (const std::string& d : dirs) {
    std::filesystem::create_directories(dir.File(d));
    const int files = d == "many" ? 150 : 12;
    for (int f = 0; f < files; ++f, ++n) {
      std::string name = d + (f % 2 ? "/File" : "/file") + std::to_string(f % 7) + "_" +
                         std::to_string(f) + (f % 3 ? ".c" : ".C");
      // One in five misses.
      const bool hit = n % 5 != 0;
      std::string path = dir.Write(name, hit ? "a needle here\n" : "nothing\n");
      if (hit) hits.push_back(path);
    }
  }
  std::sort(hits.begin(), hits.end(),
            [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  return hits;
}

}  // namespace pellora::test
