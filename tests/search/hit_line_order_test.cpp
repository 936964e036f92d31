// The hit lines of a search reach their sink file by file in the results
// order while the walk goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/list_order.h"
#include "reader_watch.h"
#include "search/search_engine.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;
// A path and a line number, as printed.
using Printed = std::vector<std::pair<std::string, std::int64_t>>;

class Collector : public IHitLineSink {
 public:
  bool Lines(const std::string& path, const std::vector<HitLine>& lines) override {
    std::lock_guard lock(m_mutex);
    ++calls;
    for (const HitLine& line : lines) printed.emplace_back(path, line.line);
    return calls < stopAfter;
  }
  std::mutex m_mutex;
  Printed printed;
  int calls = 0;
  int stopAfter = 1 << 30;
};

class HitLineOrderTest : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(dir.File(name)).parent_path());
    return dir.Write(name, bytes);
  }
  void Search(Paths roots, int threads, Collector* sink) {
    SearchCriteria criteria{{"needle", false}, {".c"}, std::move(roots), threads, true};
    SearchEngine engine(std::move(criteria), switches);
    engine.SetHitLineSink(sink);
    engine.Start();
    engine.Wait();
    EXPECT_TRUE(engine.TakeHits().empty());
  }

  test::TempDir dir;
  SearchSwitches switches;
};

// Names whose order the walk must get right: folded letter case, a name
// that is a prefix of another, '-' and '.' before '/', two directories that
// differ in case alone, whose files interleave.
TEST_F(HitLineOrderTest, FilesComeInTheResultsOrderEachWithAllItsLines) {
  const std::string two = "needle\nx\nneedle needle\n";
  Paths files;
  for (const char* name : {"a.c", "A.c", "a-b.c", "a/x.c", "a.b/y.c", "ab.c", "Foo/a.c", "foo/b.c",
                           "Foo/c.c", "sub/deep/z.c", "zz.c"})
    files.push_back(Put(name, two));
  for (int i = 0; i < 150; ++i) files.push_back(Put("many/f" + std::to_string(i) + ".c", two));
  // Enough lines that they are handed over while the files are read.
  std::string lots;
  for (int i = 0; i < 40000; ++i) lots += "a needle on a line long enough to count\n";
  files.push_back(Put("big1.c", lots));
  files.push_back(Put("big2.c", lots));
  Put("none.c", "nothing\n");
  // The root given twice, and a root inside another, list their files again.
  const std::string root = dir.Path() + "/";
  for (const std::string& sub : {std::string("sub"), std::string("a")}) {
    for (const std::string& file : files)
      if (file.rfind(root + sub + "/", 0) == 0) files.push_back(file);
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  Printed expected;
  for (const std::string& file : files) {
    const std::int64_t count = file.find("/big") != std::string::npos ? 40000 : 0;
    if (count > 0)
      for (std::int64_t line = 1; line <= count; ++line) expected.emplace_back(file, line);
    else
      expected.insert(expected.end(), {{file, 1}, {file, 3}});
  }
  for (int threads : {1, 3, 8}) {
    Collector sink;
    Search({root + "sub/", root, root + "a/"}, threads, &sink);
    EXPECT_EQ(sink.printed, expected) << threads << " threads";
  }
}

TEST_F(HitLineOrderTest, ASinkThatRefusesEndsTheSearch) {
  for (int i = 0; i < 300; ++i)
    Put("d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".c", "needle\n");
  Collector sink;
  sink.stopAfter = 1;
  Search({dir.Path() + "/"}, 4, &sink);
  EXPECT_EQ(sink.calls, 1);
  EXPECT_EQ(sink.printed.size(), 1u);
}

TEST(ReaderWatchTest, TellsWhenThePipesReaderHasGone) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::promise<void> gone;
  {
    ReaderWatch watch(ends[1], [&gone] { gone.set_value(); });
    ::close(ends[0]);
    EXPECT_EQ(gone.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  }
  ::close(ends[1]);
  // A reader that stays: the watch ends with its owner, telling nothing.
  ASSERT_EQ(::pipe(ends), 0);
  bool told = false;
  {
    ReaderWatch watch(ends[1], [&told] { told = true; });
  }
  EXPECT_FALSE(told);
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace pellora
