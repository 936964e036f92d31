// The engine's threads: those that cannot be started, and what the ones that
// run hold of the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "search/search_engine.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Appended, not chained with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
std::string NumberedName(std::string prefix, int n) {
  prefix += std::to_string(n);
  return prefix;
}

class SearchThreadsTest : public ::testing::Test {
 protected:
  std::string Put(const std::string& name) {
    fs::create_directories(fs::path(dir.File(name)).parent_path());
    return dir.Write(name, "a needle here\n");
  }
  SearchCriteria Criteria(int threads) const {
    return {{"needle", false}, {".c"}, {dir.Path() + "/"}, threads};
  }

  test::TempDir dir;
  SearchSwitches switches;
};

// Starts the first `allowed` threads asked for, then fails as a system out
// of threads does.
ThreadStarter FailingAfter(int allowed, std::shared_ptr<int> asked) {
  return [allowed, asked](std::function<void()> run) {
    if ((*asked)++ >= allowed)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(run));
  };
}

class CountFinished : public ISearchListener {
 public:
  void OnSearchFinished() override { ++finished; }
  std::atomic<int> finished{0};
};

TEST_F(SearchThreadsTest, ThreadsThatCannotBeStartedLeaveTheWalkToTheOthers) {
  Paths expected;
  for (int d = 0; d < 8; ++d)
    for (int f = 0; f < 40; ++f)
      expected.push_back(Put(NumberedName("d", d).append(NumberedName("/f", f)).append(".c")));
  std::sort(expected.begin(), expected.end());
  // None at all (the caller walks), some, all but one, all.
  for (int allowed : {0, 1, 2, 4, 5}) {
    SCOPED_TRACE(allowed);
    SearchEngine engine(Criteria(4), switches);
    engine.SetThreadStarter(FailingAfter(allowed, std::make_shared<int>(0)));
    CountFinished listener;
    engine.Start(&listener);
    engine.Wait();
    Paths hits = engine.TakeHits();
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, expected);
    EXPECT_TRUE(engine.IsFinished());
    EXPECT_EQ(listener.finished, 1);
  }
}

// Keeps the walk waiting in its first OnHitsReady until released, so that
// its workers are alive meanwhile.
class HoldOnFirstHit : public ISearchListener {
 public:
  void OnHitsReady() override {
    if (m_held.exchange(true)) return;
    m_entered.set_value();
    m_released.wait();
  }
  void WaitUntilHeld() { m_entered.get_future().wait(); }
  void Release() { m_release.set_value(); }

 private:
  std::atomic<bool> m_held{false};
  std::promise<void> m_entered, m_release;
  std::shared_future<void> m_released = m_release.get_future().share();
};

TEST_F(SearchThreadsTest, WorkersKeepNoneOfTheProgramsPipesOpen) {
  for (int f = 0; f < 40; ++f) Put(NumberedName("f", f).append(".c"));
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  SearchEngine engine(Criteria(2), switches);
  HoldOnFirstHit hold;
  engine.Start(&hold);
  hold.WaitUntilHeld();
  // The program closes its writing end while the search runs: the reader
  // must see the end of the pipe, not wait for a worker's copy to go.
  ::close(ends[1]);
  // A worker taking its own table holds a copy for a moment; one that kept
  // the writing end would hold it for good.
  pollfd reader{ends[0], POLLIN, 0};
  EXPECT_EQ(::poll(&reader, 1, 10000), 1) << "a worker still holds the writing end";
  char byte;
  EXPECT_EQ(::read(ends[0], &byte, 1), 0) << "a worker still holds the writing end";
  hold.Release();
  engine.Wait();
  ::close(ends[0]);
  EXPECT_EQ(engine.TakeHits().size(), 40u);
}

std::size_t TaskCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The most threads the search ran at once, besides the caller's.
std::size_t MostTasksOver(SearchEngine& engine, ISearchListener* listener) {
  std::atomic<bool> done{false};
  std::atomic<std::size_t> most{0};
  std::thread sampler([&] {
    while (!done.load()) most.store(std::max(most.load(), TaskCount()));
  });
  const std::size_t before = TaskCount();  // the sampler's included
  engine.Start(listener);
  engine.Wait();
  done.store(true);
  sampler.join();
  return most.load() > before ? most.load() - before : 0;
}

class CountLines : public IHitLineSink {
 public:
  bool Lines(const std::string&, const std::vector<HitLine>& lines) override {
    count += lines.size();
    return true;
  }
  std::size_t count = 0;
};

TEST_F(SearchThreadsTest, LargeFilesAreSearchedWithinTheThreadsAskedFor) {
  // Every file is above the cut, so each is shared out in segments.
  for (int f = 0; f < 48; ++f)
    dir.Write(NumberedName("big", f).append(".c"), std::string(128 * 1024, 'x') + "needle");
  for (int threads : {1, 2, 3}) {
    SCOPED_TRACE(threads);
    SearchEngine engine(Criteria(threads), switches);
    engine.SetSegmentPlan({4096, 1024});
    CountFinished listener;
    const std::size_t most = MostTasksOver(engine, &listener);
    EXPECT_EQ(engine.TakeHits().size(), 48u);
    // The workers and the listener's courier.
    EXPECT_LE(most, static_cast<std::size_t>(threads) + 1);
  }
}

TEST_F(SearchThreadsTest, LargeFilesHitLinesAreReadWithinTheThreadsAskedFor) {
  std::string lines;
  for (int n = 0; n < 4000; ++n) lines += NumberedName("line ", n).append(" needle\n");
  for (int f = 0; f < 6; ++f) dir.Write(NumberedName("big", f).append(".c"), lines);
  for (int threads : {2, 3}) {
    SCOPED_TRACE(threads);
    SearchCriteria criteria = Criteria(threads);
    criteria.hitLines = true;
    SearchEngine engine(criteria, switches);
    engine.SetSegmentPlan({4096, 1024});
    CountLines sink;
    engine.SetHitLineSink(&sink);
    const std::size_t most = MostTasksOver(engine, nullptr);
    EXPECT_EQ(sink.count, 6u * 4000u);
    EXPECT_LE(most, static_cast<std::size_t>(threads));
  }
}

TEST_F(SearchThreadsTest, APatternTheMatcherRefusesStartsNothing) {
  Put("a.c");
  SearchCriteria criteria = Criteria(2);
  criteria.match.text = "a(b";
  criteria.match.regex = true;
  SearchEngine engine(criteria, switches);
  ASSERT_TRUE(engine.PatternFault().has_value());
  EXPECT_EQ(engine.Run(), Paths{});
  EXPECT_TRUE(engine.IsFinished());
}

}  // namespace
}  // namespace pellora
