// The walk against a tree that changes under it: every search must end, and
// nothing outside the root may be reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "search/search_engine.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Runs a loop on its own thread until the object goes.
class Churn {
 public:
  template <typename Step>
  explicit Churn(Step step)
      : m_thread([this, step] {
          while (!m_stop.load()) step();
        }) {}
  ~Churn() {
    m_stop = true;
    m_thread.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// Aims the link name at target in one step, as a program replacing it would.
void AimLink(const std::string& name, const std::string& target) {
  std::string aside = name + ".new";
  ::unlink(aside.c_str());
  if (::symlink(target.c_str(), aside.c_str()) == 0) ::rename(aside.c_str(), name.c_str());
}

std::vector<std::string> Search(const std::string& root, const SearchSwitches& switches) {
  SearchCriteria criteria{{"needle", false}, {".c"}, {root}, 4};
  SearchEngine engine(criteria, switches);
  return engine.Run();
}

TEST(WalkRace, ALinkReAimedAtADeviceIsNeverRead) {
  test::TempDir dir;
  std::string file = dir.Write("file.txt", "a needle here\n");
  std::vector<std::string> links;
  for (int i = 0; i < 16; ++i) {
    links.push_back(dir.File("link" + std::to_string(i) + ".c"));
    AimLink(links.back(), file);
  }
  std::size_t turn = 0;
  Churn swap([&] {
    const std::string& link = links[turn++ % links.size()];
    AimLink(link, "/dev/zero");
    AimLink(link, file);
  });
  SearchSwitches switches;
  std::size_t hits = 0;
  // A search that opens the link as it leads to the device would never end.
  for (int round = 0; round < 400; ++round) hits += Search(dir.Path() + "/", switches).size();
  EXPECT_GT(hits, 0u);
}

// Files named stem0.c ... in the directory sub of dir, every one a hit.
void PutFiles(const test::TempDir& dir, const std::string& sub, const std::string& stem,
              int count) {
  fs::create_directories(dir.File(sub));
  for (int i = 0; i < count; ++i)
    dir.Write(sub + "/" + stem + std::to_string(i) + ".c", "a needle\n");
}

TEST(WalkRace, ADirectoryExchangedForALinkNeverLeadsOutOfTheRoot) {
  test::TempDir dir;
  const std::string tree = dir.File("tree"), outside = dir.File("outside");
  // Enough files to be shared out among the workers, and one level deeper.
  PutFiles(dir, "tree/D/sub", "inner", 40);
  PutFiles(dir, "tree/D/sub/deeper", "inner", 1);
  PutFiles(dir, "outside/sub", "secret", 40);
  PutFiles(dir, "outside/sub/deeper", "secret", 1);
  fs::create_directory_symlink(outside, tree + "/L");
  const std::string d = tree + "/D", l = tree + "/L";
  if (::renameat2(AT_FDCWD, d.c_str(), AT_FDCWD, l.c_str(), RENAME_EXCHANGE) != 0)
    GTEST_SKIP() << "the file system cannot exchange names";
  Churn exchange([&] { ::renameat2(AT_FDCWD, d.c_str(), AT_FDCWD, l.c_str(), RENAME_EXCHANGE); });
  SearchSwitches switches;
  std::size_t inside = 0;
  for (int round = 0; round < 300; ++round) {
    for (const std::string& hit : Search(tree + "/", switches)) {
      ASSERT_EQ(hit.find("secret"), std::string::npos) << hit;
      ++inside;
    }
  }
  EXPECT_GT(inside, 0u);
}

}  // namespace
}  // namespace pellora
