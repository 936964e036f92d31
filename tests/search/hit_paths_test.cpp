/*
 * Checks a HitPaths sorted in place, and several merged into one, against std::sort over plain
 * strings with ListTextLess as the reference order. Held fills a HitPaths path by path, and Sorted
 * gives the expected list. The merge tests pass each run through Sorted before Held, so Merge gets
 * runs already in order. Fixed seeds and small sets of steps give the same paths each time, with
 * many chances of duplicates.
 */
#include "search/hit_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/list_order.h"

namespace pellora {
namespace {

using Paths = std::vector<std::string>;

HitPaths Held(const Paths& paths) {
  HitPaths held;
  for (const std::string& p : paths) held.Add(p);
  return held;
}

// std::sort is not stable, so the comparison holds only while ListTextLess ties no two different
// strings, such as /x/b.c and /x/B.c.
Paths Sorted(Paths paths) {
  std::sort(paths.begin(), paths.end(),
            [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  return paths;
}

TEST(HitPathsTest, SortPutsPathsInListOrderKeepingDuplicatesAndEmptyOnes) {
  const Paths paths{"/x/b.c", "/x/B.c", "/x/a.c", "", "/x/b.c", "/x/A.c", std::string(5000, 'p'),
                    "/x"};
  HitPaths held = Held(paths);
  held.Sort();
  EXPECT_EQ(held.ToStrings(), Sorted(paths));
}

// Runs of every size, empty ones among them, merged as one sort of them all.
TEST(HitPathsTest, MergedRunsComeOutAsOneSortOfAll) {
  std::mt19937 random(3);
  const char* steps[] = {"src", "Src", "lib", "a", "B", "zz.c", "Zz.c", "x.h"};
  for (std::size_t runCount : {0, 1, 2, 3, 16}) {
    std::vector<HitPaths> runs;
    Paths all;
    for (std::size_t r = 0; r < runCount; ++r) {
      Paths run;
      // The remainder can be 0, which leaves an empty run in the merge.
      for (unsigned n = random() % 40; n > 0; --n) {
        std::string path;
        for (unsigned d = 1 + random() % 4; d > 0; --d)
          path.append("/").append(steps[random() % 8]);
        run.push_back(path);
      }
      all.insert(all.end(), run.begin(), run.end());
      runs.push_back(Held(Sorted(run)));
    }
    EXPECT_EQ(HitPaths::Merge(std::move(runs)).ToStrings(), Sorted(all)) << runCount;
  }
}

// Enough paths for the merge to go in parts: the parts' seams, duplicates
// across runs and a run that lies wholly in one part change nothing.
TEST(HitPathsTest, AMergeInPartsEqualsOneOnOneThread) {
  std::mt19937 random(5);
  const char* steps[] = {"src", "Src", "lib", "a", "B", "zz.c", "Zz.c", "x.h", "m"};
  std::vector<Paths> runs(6);
  Paths all;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    // Five runs of 20000 paths and a sixth of 3, whose paths begin with /zzz: 100003 in all.
    for (unsigned n = r == 5 ? 3 : 20000; n > 0; --n) {
      std::string path = r == 5 ? "/zzz" : "";
      for (unsigned d = 1 + random() % 4; d > 0; --d) path.append("/").append(steps[random() % 9]);
      runs[r].push_back(path);
    }
    all.insert(all.end(), runs[r].begin(), runs[r].end());
  }
  for (int threads : {1, 2, 3, 8}) {
    std::vector<HitPaths> held;
    // Merge is handed the runs by std::move, so each thread count starts from runs built afresh.
    for (const Paths& run : runs) held.push_back(Held(Sorted(run)));
    EXPECT_EQ(HitPaths::Merge(std::move(held), threads).ToStrings(), Sorted(all)) << threads;
  }
}

}  // namespace
}  // namespace pellora
