// The hits as the workers hand them over: their order and content for every
// thread count, batches while the walk runs, and what a cancel leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/list_order.h"
#include "search/search_engine.h"
#include "support/hit_tree.h"
#include "support/hole_file.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using Paths = std::vector<std::string>;

bool InListOrder(const Paths& paths) {
  return std::is_sorted(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return ListTextLess(a, b);
  });
}

class HitOrderTest : public ::testing::Test {
 protected:
  SearchCriteria Criteria(int threads) const {
    return {{"needle", false}, {".c"}, {dir.Path() + "/"}, threads};
  }

  test::TempDir dir;
  SearchSwitches switches;
};

TEST_F(HitOrderTest, EveryThreadCountGivesTheSameHitsInListOrder) {
  const Paths expected = test::MakeHitTree(dir);
  ASSERT_GT(expected.size(), 150u);
  for (int threads : {1, 2, 3, 4, 8}) {
    SCOPED_TRACE(threads);
    SearchEngine engine(Criteria(threads), switches);
    EXPECT_EQ(engine.Run(), expected);
    SearchEngine held(Criteria(threads), switches);
    held.Start();
    held.Wait();
    EXPECT_EQ(held.TakeHitPaths().ToStrings(), expected);
    EXPECT_TRUE(held.TakeHits().empty());
  }
}

// Tells the test of every batch, and can keep the walk waiting in the first.
class BatchListener : public ISearchListener {
 public:
  explicit BatchListener(bool holdFirst) : m_hold(holdFirst) {}
  void OnHitsReady() override {
    std::unique_lock lock(m_mutex);
    ++m_told;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_hold; });
  }
  // Starts the walk and waits for its first batch; false when none came.
  bool StartOn(SearchEngine& engine) {
    engine.Start(this);
    return WaitForBatch(1);
  }
  // False when no batch came within a minute.
  bool WaitForBatch(int count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_told >= count; });
  }
  void Release() {
    std::lock_guard lock(m_mutex);
    m_hold = false;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_told = 0;  // guarded by m_mutex
  bool m_hold;     // guarded by m_mutex
};

TEST_F(HitOrderTest, TheFirstHitIsTakenWhileTheWalkWaitsForIt) {
  const Paths expected = test::MakeHitTree(dir);
  SearchEngine engine(Criteria(3), switches);
  BatchListener listener(true);
  ASSERT_TRUE(listener.StartOn(engine));
  const Paths first = engine.TakeHits();
  EXPECT_FALSE(engine.IsFinished());
  ASSERT_FALSE(first.empty());
  listener.Release();
  engine.Wait();
  Paths all = engine.TakeHits();
  EXPECT_TRUE(InListOrder(all));
  all.insert(all.end(), first.begin(), first.end());
  std::sort(all.begin(), all.end(),
            [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  EXPECT_EQ(all, expected);
}

// Whether the walk is reading the file, waiting a minute at most for it to begin.
bool Reading(SearchEngine& engine, const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (engine.Progress() != path) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Hits held while a batch waited reach the next take during a long scan,
// not when the walk is past it.
TEST_F(HitOrderTest, HeldHitsReachTheNextTakeWhileALargeFileIsRead) {
  const Paths early{dir.Write("h1.c", "needle\n"), dir.Write("h2.c", "needle\n"),
                    dir.Write("h3.c", "needle\n")};
  std::filesystem::create_directories(dir.File("big/zz"));
  // On one thread the root's files come first, then the pause, then zz.
  const std::string pause = dir.File("big/pause.c");
  ASSERT_TRUE(test::WriteHoleFile(pause, off_t{1} << 30, "x"));
  dir.Write("big/zz/h4.c", "needle\n");
  SearchEngine engine(Criteria(1), switches);
  BatchListener listener(false);
  ASSERT_TRUE(listener.StartOn(engine));
  // The first hit waits untaken until the pause begins: the others are held meanwhile.
  ASSERT_TRUE(Reading(engine, pause));
  Paths taken = engine.TakeHits();
  EXPECT_EQ(taken, Paths{early[0]});
  ASSERT_TRUE(listener.WaitForBatch(2));
  EXPECT_EQ(engine.TakeHits(), (Paths{early[1], early[2]}));
  // Still in the pause: the file after it is never read.
  engine.Cancel();
  engine.Wait();
  EXPECT_TRUE(engine.TakeHits().empty());
}

TEST_F(HitOrderTest, ACancelledWalkKeepsItsHitsInListOrder) {
  const Paths expected = test::MakeHitTree(dir);
  SearchEngine engine(Criteria(4), switches);
  BatchListener listener(true);
  ASSERT_TRUE(listener.StartOn(engine));
  // Cancelled while one worker waits and the others walk on.
  engine.Cancel();
  listener.Release();
  engine.Wait();
  EXPECT_TRUE(engine.IsFinished());
  const Paths hits = engine.TakeHits();
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(InListOrder(hits));
  const std::set<std::string> known(expected.begin(), expected.end());
  EXPECT_EQ(std::set<std::string>(hits.begin(), hits.end()).size(), hits.size());
  for (const std::string& hit : hits) EXPECT_TRUE(known.count(hit)) << hit;
  EXPECT_TRUE(engine.TakeHits().empty());
}

}  // namespace
}  // namespace pellora
