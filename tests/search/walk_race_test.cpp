// The walk against a tree that changes under it: every search must end, and
// nothing outside the root may be reported.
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
  SearchCriteria criteria{"needle", false, {".c"}, {root}, 4};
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

}  // namespace
}  // namespace pellora
