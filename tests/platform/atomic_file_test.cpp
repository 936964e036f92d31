#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::TempDir;

std::size_t Entries(const std::string& dir) {
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir);
       it != std::filesystem::directory_iterator(); ++it)
    ++n;
  return n;
}

TEST(AtomicFile, TargetChangesOnlyOnCommit) {
  TempDir dir;
  std::string target = dir.Write("t", "old");
  {
    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(target));
    ASSERT_TRUE(w.Write("new content"));
    EXPECT_EQ(TempDir::Read(target), "old");
  }  // dropped without Commit
  EXPECT_EQ(TempDir::Read(target), "old");
  EXPECT_EQ(Entries(dir.Path()), 1u);
  AtomicFileWriter w;
  ASSERT_TRUE(w.Open(target));
  ASSERT_TRUE(w.Write(std::string(3 << 20, 'x')));  // larger than the buffer
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(TempDir::Read(target).size(), 3u << 20);
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST(AtomicFile, WritesThroughALinkToTheFileItNames) {
  TempDir dir;
  std::string real = dir.Write("real", "a");
  ASSERT_EQ(::symlink(real.c_str(), dir.File("link").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir.File("link"), "b"));
  EXPECT_EQ(TempDir::Read(real), "b");
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(AtomicFile, RefusesDirectoriesAndMissingFolders) {
  TempDir dir;
  EXPECT_FALSE(WriteFileAtomically(dir.Path(), "x"));
  EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/file"), "x"));
  std::filesystem::create_directory(dir.File("sub"));
  EXPECT_FALSE(WriteFileAtomically(dir.File("sub"), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub")));
}

TEST(AtomicFile, NewFilesFollowTheUmask) {
  TempDir dir;
  mode_t old = ::umask(022);
  ASSERT_TRUE(WriteFileAtomically(dir.File("n"), "x"));
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("n").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace pellora
