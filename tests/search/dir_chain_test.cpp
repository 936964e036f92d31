#include "search/dir_chain.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The node for dir/a/b/...: a root and one child per name.
DirRef Node(const DirRef& root, const std::string& names) {
  DirRef node = root;
  for (char name : names) node = DirRef::Child(node, std::string(1, name));
  return node;
}

std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) n += entry.exists() ? 1 : 0;
  return n;
}

TEST(DirectoryChain, ARootThatNamesAnotherDirectoryNowIsNotOpenedAgain) {
  test::TempDir dir;
  fs::create_directories(dir.File("r/a/b"));
  DirRef root = DirRef::Root(dir.File("r"), 0);
  DirectoryChain first;
  ASSERT_GE(first.Open(Node(root, "a")), 0);
  fs::rename(dir.File("r"), dir.File("moved"));
  fs::create_directories(dir.File("r/a/b"));
  // A worker that holds the first directory goes on from it ...
  EXPECT_GE(first.Open(Node(root, "ab")), 0);
  // ... one that must open the root again by its path refuses what it names now.
  DirectoryChain second;
  EXPECT_EQ(second.Open(Node(root, "ab")), -1);
  EXPECT_EQ(second.Error(), ESTALE);
}

TEST(DirectoryChain, ADeepPathHoldsOnlyAFewDescriptors) {
  test::TempDir dir;
  const std::string names(200, 'd');
  std::string path = dir.File("r");
  for (char name : names) path += std::string("/") + name;
  fs::create_directories(path);
  fs::create_directories(dir.File("r/e"));
  DirRef root = DirRef::Root(dir.File("r"), 0);
  const std::size_t before = OpenDescriptors();
  DirectoryChain chain;
  ASSERT_GE(chain.Open(Node(root, names)), 0);
  EXPECT_LE(OpenDescriptors(), before + DirectoryChain::kHeld);
  // A directory near the root, whose parent the chain let go, is reached all the same.
  EXPECT_GE(chain.Open(Node(root, "e")), 0);
  EXPECT_EQ(chain.Open(Node(root, "x")), -1);
  EXPECT_EQ(chain.Error(), ENOENT);
}

}  // namespace
}  // namespace pellora
