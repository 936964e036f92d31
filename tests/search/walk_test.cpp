/*
 * Builds small directory trees in a temporary directory, runs a SearchEngine over them and
 * compares the hits with the expected paths. The fixture's Put lays out the files, and Search
 * fills the criteria, adds the fixture's switches and excluded directories, runs the engine to its
 * end and returns the hits sorted. Tests that act during a walk skip Search and use Start, Wait
 * and TakeHits, with a listener that flips a switch or cancels from inside the hit callback.
 * DeepTree makes and removes a tree too deep to be named by one path.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "search/dir_listing.h"
#include "search/search_engine.h"
#include "search/split_list.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Appends instead of chaining operator+, which GCC 12 misreads at -O3.
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  // The fold runs over the comma operator, so the parts are appended from left to right: "f", "7"
  // and ".c" give "f7.c".
  std::string out;
  (out.append(parts), ...);
  return out;
}

class WalkTest : public ::testing::Test {
 protected:
  // Writes a file, making the directories on its way.
  std::string Put(const std::string& name, const std::string& bytes = "a needle here\n") {
    // Directories that already exist are accepted, so several files can be put into the same one.
    fs::create_directories(fs::path(dir.File(name)).parent_path());
    return dir.Write(name, bytes);
  }
  // With no argument this ends in a slash, the form the tests give a root in. Hits are compared as
  // plain text, so roots and expected paths both come from here.
  std::string Root(const std::string& sub = "") const { return Cat(dir.Path(), "/", sub); }

  Paths Search(const std::string& exts, Paths roots, int threads = 0,
               const std::string& text = "needle") {
    SearchCriteria criteria;
    criteria.match.text = text;
    criteria.extensions = ExtensionItems(exts);
    criteria.roots = std::move(roots);
    criteria.threads = threads;
    criteria.excludedDirs = excludedDirs;
    SearchEngine engine(std::move(criteria), switches);
    Paths hits = engine.Run();
    // Threads may report hits in any order, so both sides of a comparison are sorted. The order is
    // by byte, which puts "B.H" before "a.c", and sorting keeps duplicates, so a file listed twice
    // still shows.
    std::sort(hits.begin(), hits.end());
    return hits;
  }

  test::TempDir dir;
  // The engine is given this very object, and some tests change it while the walk runs.
  SearchSwitches switches;
  Paths excludedDirs;
};

TEST_F(WalkTest, ListsOnlyOrdinaryVisibleFiles) {
  Put("a.c");
  Put("B.H");
  Put("c.txt");
  Put("readme");
  Put("dot.");
  Put(".hidden.c");
  Put(".hiddendir/e.c");
  Put("sub/d.c");
  Put("sub/deeper/f.c");
  Put("miss.c", "nothing to see\n");
  // The name fits ".c", so the pipe must be left out for its type. Opening a pipe that has no
  // writer for reading would normally block the search.
  ASSERT_EQ(::mkfifo(dir.File("pipe.c").c_str(), 0600), 0);
  Paths expected{Root("B.H"), Root("a.c"), Root("sub/d.c"), Root("sub/deeper/f.c")};
  EXPECT_EQ(Search(".c;.h", {Root()}), expected);
  // ".*" takes the names without an extension too.
  expected.insert(expected.end(), {Root("c.txt"), Root("readme"), Root("dot.")});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Search(".*", {Root()}), expected);
}

TEST_F(WalkTest, TheDotItemSearchesFilesWithoutAnExtension) {
  Put("Makefile");
  Put("README");
  Put("sub/script");
  Put("a.c");
  Put("foo.");
  Put(".profile");
  Put("notes", "nothing to see\n");
  // A leading dot hides ".profile" rather than making it a bare name, "foo." has a dot, and
  // "notes" fits but lacks the text.
  const Paths bare{Root("Makefile"), Root("README"), Root("sub/script")};
  EXPECT_EQ(Search(".", {Root()}), bare);
  // "*." fits only names ending in a dot.
  EXPECT_EQ(Search("*.", {Root()}), (Paths{Root("foo.")}));
}

TEST_F(WalkTest, ExcludedDirectoriesAreNotEnteredAtAnyDepth) {
  Put("a.c");
  Put("build/b.c");
  Put("sub/build/c.c");
  Put("sub/Build/d.c");  // letter case is kept
  Put("sub/x.cache/e.c");
  Put("builds/f.c");
  Put("sub/buildfile.c");  // files are never left out
  // An item has to fit the whole name of one directory: "build" stops sub/build but not builds,
  // and "*.cache" stops x.cache.
  excludedDirs = {"build", "*.cache"};
  EXPECT_EQ(Search(".c", {Root()}, 2), (Paths{Root("a.c"), Root("builds/f.c"),
                                              Root("sub/Build/d.c"), Root("sub/buildfile.c")}));
  // A root is walked even when its name fits; its subdirectories are not.
  Put("build/build/g.c");
  EXPECT_EQ(Search(".c", {Root("build/")}), (Paths{Root("build/b.c")}));
}

TEST_F(WalkTest, AFileFittingSeveralItemsIsListedOnceARootGivenTwiceTwice) {
  Put("a.c");
  Put("b.h");
  Put("README");
  const Paths once{Root("README"), Root("a.c"), Root("b.h")};
  EXPECT_EQ(Search(".c;.*", {Root()}), once);
  // b.h fits ".h", ".H" and ".*", and README fits both "." and ".*", yet each is expected once.
  EXPECT_EQ(Search(".h;.H;.;.*", {Root()}), once);
  EXPECT_EQ(Search(".c", {Root(), Root()}), (Paths{Root("a.c"), Root("a.c")}));
}

TEST_F(WalkTest, ALargeDirectoryIsSharedOutWithEveryFileMetOnce) {
  Paths expected;
  for (int i = 0; i < 300; ++i) {
    std::string name = Cat("f", std::to_string(i), ".c");
    Put(name);
    expected.push_back(Root(name));
  }
  fs::create_symlink(dir.File("f1.c"), dir.File("link.c"));
  expected.push_back(Root("link.c"));
  // Text order is not number order: f10.c comes before f2.c, so the list built by counting has to
  // be sorted too.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Search(".c;.*", {Root()}, 4), expected);
}

TEST_F(WalkTest, LinksToFilesAreSearchedLinksToDirectoriesAreNotEntered) {
  Put("real/a.c");
  fs::create_symlink(dir.File("real/a.c"), dir.File("link.c"));
  fs::create_symlink(dir.File("real"), dir.File("linkdir"));
  fs::create_symlink(dir.File("gone.c"), dir.File("dangling.c"));
  // A loop back to the root: the walk must end and list nothing twice.
  fs::create_symlink(dir.Path(), dir.File("real/loop"));
  EXPECT_EQ(Search(".c", {Root()}), (Paths{Root("link.c"), Root("real/a.c")}));
  // A root the user names may be a link.
  EXPECT_EQ(Search(".c", {Root("linkdir/")}), (Paths{Root("linkdir/a.c")}));
}

TEST_F(WalkTest, UnreadableAndMissingDirectoriesAreSkippedSilently) {
  Put("open/a.c");
  Put("closed/b.c");
  ::chmod(dir.File("closed").c_str(), 0);
  Paths all = Search(".c", {Root(), Root("missing/"), Root("open/a.c/")});
  ::chmod(dir.File("closed").c_str(), 0700);
  // The superuser would read closed/b.c as well, so the expectation cannot hold there. The skip
  // comes after the mode is restored, so the directory is left open either way.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  EXPECT_EQ(all, (Paths{Root("open/a.c")}));
}

// Nested directories named d, with a.c every `every` levels, made and
// removed through descriptors: their paths outgrow PATH_MAX, which
// std::filesystem cannot remove.
class DeepTree {
 public:
  // The directory must end in a slash, as the paths are built by adding "d/" to it. Each step
  // names just "d" relative to the open descriptor, so no system call gets a long path, and the
  // parent is closed at once to keep few descriptors open.
  DeepTree(const std::string& dir, int levels, int every) : m_dir(dir) {
    std::string path = dir;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 1; level <= levels && fd >= 0; ++level) {
      ::mkdirat(fd, "d", 0700);
      int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
      ::close(fd);
      fd = next;
      path += "d/";
      if (level % every != 0) continue;
      UniqueFd file(::openat(fd, "a.c", O_WRONLY | O_CREAT, 0600));
      // A path is recorded only when all 9 bytes were written, so a tree that could not be built
      // shows as a short list.
      if (file && ::write(file.Get(), "a needle\n", 9) == 9) files.push_back(path + "a.c");
    }
    if (fd >= 0) ::close(fd);
  }
  ~DeepTree() {
    int fd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY);
    int depth = 0;
    // Goes down until there is no further "d", counting the levels really made instead of trusting
    // the number asked for.
    for (int next; (next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY)) >= 0; ++depth) {
      ::close(fd);
      fd = next;
    }
    // Climbs from the bottom, because a directory must be empty before it can be removed. a.c is
    // deleted first, then the parent is opened through ".." and "d" is removed from there. Levels
    // without an a.c just make the first unlinkat fail, which is ignored.
    for (; depth > 0; --depth) {
      ::unlinkat(fd, "a.c", 0);
      int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY);
      ::close(fd);
      fd = up;
      ::unlinkat(fd, "d", AT_REMOVEDIR);
    }
    ::close(fd);
  }

  Paths files;

 private:
  std::string m_dir;
};

TEST_F(WalkTest, PathsLongerThanPathMaxAreSearched) {
  // 3000 levels with a file at every 100th give 30 files, the deepest path holding 6000 characters
  // of "d/" alone. The tree is a local, so it is gone before the fixture's directory is destroyed.
  DeepTree tree(Root(), 3000, 100);
  ASSERT_EQ(tree.files.size(), 30u);
  ASSERT_GT(tree.files.back().size(), std::size_t{PATH_MAX});
  std::sort(tree.files.begin(), tree.files.end());
  for (int threads : {1, 4}) EXPECT_EQ(Search(".c", {Root()}, threads), tree.files) << threads;
}

TEST_F(WalkTest, DeepSearchClearSearchesOnlyTheRoots) {
  Put("a.c");
  Put("sub/b.c");
  switches.deepSearch = false;
  EXPECT_EQ(Search(".c", {Root()}), (Paths{Root("a.c")}));
}

TEST_F(WalkTest, ResultsOfTheWorkingDirectoryAreRelative) {
  Put("a.c");
  Put("sub/b.c");
  // The working directory belongs to the whole process, so it is put back before the hits are
  // checked.
  fs::path old = fs::current_path();
  fs::current_path(dir.Path());
  Paths hits = Search(".c", {""});
  fs::current_path(old);
  EXPECT_EQ(hits, (Paths{"a.c", "sub/b.c"}));
}

// Flips a switch when the first hit is reported, from the walk's own thread.
class FlipOnFirstHit : public ISearchListener {
 public:
  explicit FlipOnFirstHit(std::atomic<bool>& flag, bool to) : m_flag(flag), m_to(to) {}
  // Later hits store the same value again, so the number of calls does not matter.
  void OnHitsReady() override { m_flag = m_to; }

 private:
  std::atomic<bool>& m_flag;
  bool m_to;
};

// The criteria are taken by value, so a test can run the same ones twice. The listener must live
// until Wait returns.
Paths RunWith(SearchCriteria criteria, const SearchSwitches& switches, ISearchListener* listener) {
  SearchEngine engine(std::move(criteria), switches);
  engine.Start(listener);
  engine.Wait();
  Paths hits = engine.TakeHits();
  std::sort(hits.begin(), hits.end());
  return hits;
}

TEST_F(WalkTest, SwitchesChangedDuringTheWalkActAtOnce) {
  // One thread walks the roots in order, each completely.
  Put("first/a.c", "x needle y\n");
  Put("second/b.c", "needles\n");
  Put("second/sub/c.c", "x needle y\n");
  SearchCriteria criteria{{"needle", false}, {".c"}, {Root("first/"), Root("second/")}, 1};

  // The hit in first/a.c turns whole words on before the second root is read, so "needles" in
  // second/b.c no longer fits while "x needle y" below it does.
  FlipOnFirstHit whole(switches.wholeWords, true);
  EXPECT_EQ(RunWith(criteria, switches, &whole),
            (Paths{Root("first/a.c"), Root("second/sub/c.c")}));

  switches.wholeWords = false;
  // Here the first hit stops the descent: second/b.c lies directly in its root and is found,
  // second/sub is not entered.
  FlipOnFirstHit deep(switches.deepSearch, false);
  EXPECT_EQ(RunWith(criteria, switches, &deep), (Paths{Root("first/a.c"), Root("second/b.c")}));
}

TEST_F(WalkTest, CaseIsFixedWhenTheSearchStarts) {
  Put("a.c", "NEEDLE\n");
  EXPECT_EQ(Search(".c", {Root()}), (Paths{Root("a.c")}));
  SearchCriteria criteria{{"needle", true}, {".c"}, {Root()}, 0};
  EXPECT_TRUE(RunWith(criteria, switches, nullptr).empty());
}

TEST_F(WalkTest, CancelEndsTheWalkAndKeepsTheHitsSoFar) {
  // 40 directories of 25 files make 1000 possible hits, the bound checked at the end.
  for (int d = 0; d < 40; ++d)
    for (int f = 0; f < 25; ++f) Put(Cat("d", std::to_string(d), "/f", std::to_string(f), ".c"));
  SearchCriteria criteria{{"needle", false}, {".c"}, {Root()}, 2};
  SearchEngine engine(criteria, switches);
  struct CancelOnHit : ISearchListener {
    SearchEngine* engine = nullptr;
    void OnHitsReady() override { engine->Cancel(); }
  } cancel;
  cancel.engine = &engine;
  engine.Start(&cancel);
  engine.Wait();
  EXPECT_TRUE(engine.IsFinished());
  EXPECT_TRUE(engine.IsCancelled());
  std::size_t found = engine.TakeHits().size();
  // The hit that triggered the cancel must survive it, and fewer than 1000 shows that the walk
  // stopped early.
  EXPECT_GE(found, 1u);
  EXPECT_LT(found, 1000u);
}

TEST_F(WalkTest, ReportsProgressAndWhetherTheLastRootCouldBeListed) {
  Put("a.c");
  SearchCriteria criteria{{"needle", false}, {".c"}, {Root(), Root("missing/")}, 1};
  SearchEngine engine(criteria, switches);
  engine.Start();
  engine.Wait();
  EXPECT_FALSE(engine.LastRootListed());
  EXPECT_FALSE(engine.Progress().empty());
  // The same two roots the other way round: the missing one now comes first and must not affect
  // the answer, which is about the last.
  criteria.roots = {Root("missing/"), Root()};
  SearchEngine second(criteria, switches);
  second.Run();
  EXPECT_TRUE(second.LastRootListed());
}

TEST_F(WalkTest, TellsWhyEachRootCouldNotBeListed) {
  Put("a.c");
  Put("closed/b.c");
  ::chmod(dir.File("closed").c_str(), 0);
  const bool superuser = ::geteuid() == 0;
  struct Case {
    std::string root;
    int error;
  };
  // Errors are asked for by position in the roots, so the missing directory appears twice, and
  // each place must give its own ENOENT.
  const std::vector<Case> cases{
      {Root(), 0},
      {Root("missing/"), ENOENT},
      {Root("a.c/"), ENOTDIR},
      {Root("closed/"), superuser ? 0 : EACCES},
      {Root("missing/"), ENOENT},
  };
  SearchCriteria criteria{{"needle", false}, {".c"}, {}, 2};
  for (const Case& c : cases) criteria.roots.push_back(c.root);
  SearchEngine engine(criteria, switches);
  EXPECT_EQ(engine.RootError(0), 0) << "before the walk enters it";
  engine.Run();
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(engine.RootError(i), cases[i].error) << cases[i].root;
  // An index just past the last root gives 0, like a root without an error.
  EXPECT_EQ(engine.RootError(cases.size()), 0);
  ::chmod(dir.File("closed").c_str(), 0700);
}

TEST_F(WalkTest, TheDirectoryListShowsOrdinaryFilesOfOnePattern) {
  Put("a.c");
  Put("b.h");
  Put("readme");
  Put(".x.c");
  Put("sub/c.c");
  // Takes its list by value so that it can sort the returned temporary; the listing's order is not
  // relied on.
  auto sorted = [](Paths p) {
    std::sort(p.begin(), p.end());
    return p;
  };
  // The names come back without the directory, unlike the hits of a search, and sub/c.c is absent
  // because subdirectories are not entered.
  EXPECT_EQ(sorted(ListOrdinaryFiles(Root(), ".c")), (Paths{"a.c"}));
  EXPECT_EQ(sorted(ListOrdinaryFiles(Root(), ".*")), (Paths{"a.c", "b.h", "readme"}));
  EXPECT_TRUE(ListOrdinaryFiles(Root("missing/"), ".*").empty());
}

}  // namespace
}  // namespace pellora
