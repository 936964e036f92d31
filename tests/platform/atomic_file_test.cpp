/*
 * Saves files through AtomicFileWriter on a real file system and checks the content, mode, owner,
 * inode and directory listing left behind. Open accepts or refuses the target, Write takes the
 * content, and the target changes only at Commit. The inode tells the two ways of saving apart: a
 * file with a second link, in a locked directory or with an owner that cannot be given back is
 * rewritten as the same inode. Tests that rest on permissions switch to OrdinaryUser after their
 * setup, because root passes most permission checks.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"
#include "support/written_files.h"

namespace pellora {
namespace {

using test::Names;
using test::StatOf;
using test::TempDir;

// Write's result is not looked at, because Commit's result is what callers get: the EFBIG case
// below expects kFailed and the errno from it. If Open refuses, its status and errno are returned
// and nothing is written.
WriteResult WriteWhole(const std::string& target, std::string_view content,
                       bool overwriteReadOnly = false) {
  AtomicFileWriter w;
  WriteStatus opened = w.Open(target, overwriteReadOnly);
  if (opened != WriteStatus::kOk) return {opened, {}, w.Error()};
  w.Write(content);
  return w.Commit();
}

TEST(AtomicFile, TargetChangesOnlyOnCommit) {
  TempDir dir;
  std::string target = dir.Write("t", "old");
  {
    // The inner scope destroys the writer without Commit. The old content must then still be
    // there, with no temporary file beside it.
    AtomicFileWriter w;
    ASSERT_EQ(w.Open(target), WriteStatus::kOk);
    ASSERT_TRUE(w.Write("new content"));
    EXPECT_EQ(TempDir::Read(target), "old");
  }  // dropped without Commit
  EXPECT_EQ(TempDir::Read(target), "old");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"t"}));
  AtomicFileWriter w;
  ASSERT_EQ(w.Open(target), WriteStatus::kOk);
  ASSERT_TRUE(w.Write(std::string(3 << 20, 'x')));  // larger than the buffer
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(TempDir::Read(target).size(), 3u << 20);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"t"}));
}

TEST(AtomicFile, RefusesDirectoriesMissingFoldersAndLinkLoops) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  // A link that points to itself, so following it never ends.
  ASSERT_EQ(::symlink("loop", dir.File("loop").c_str()), 0);
  ASSERT_EQ(::symlink("sub", dir.File("to-sub").c_str()), 0);
  for (const std::string& target : {dir.Path(), dir.File("no/such/file"), dir.File("sub"),
                                    dir.File("loop"), dir.File("to-sub"), dir.File("sub/")}) {
    EXPECT_EQ(WriteWhole(target, "x").status, WriteStatus::kCannotCreate) << target;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub")));
  // The refused saves must not leave a temporary file in the folder either.
  EXPECT_EQ(Names(dir.File("sub")), std::vector<std::string>{});
}

// The user is told why a save failed: each failure carries its errno.
TEST(AtomicFile, FailureCarriesItsCause) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_directory(dir.File("locked"));
  // Mode 0500 lets the folder be entered and listed, but no file can be made in it.
  ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0500), 0);
  ASSERT_EQ(::symlink("loop", dir.File("loop").c_str()), 0);
  // Opening a fifo for writing normally waits for a reader, so the save has to refuse it and not
  // hang. Its expected error is 0, as there is no errno to pass on.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct {
    std::string target;
    WriteStatus status;
    int error;
  } cases[] = {
      {dir.File("sub"), WriteStatus::kCannotCreate, EISDIR},
      {dir.File("no/such/file"), WriteStatus::kCannotCreate, ENOENT},
      {dir.File("loop"), WriteStatus::kCannotCreate, ELOOP},
      {dir.File("locked/new"), WriteStatus::kCannotCreate, EACCES},
      {dir.File("fifo"), WriteStatus::kCannotCreate, 0},
  };
  test::OrdinaryUser user;
  for (const auto& c : cases) {
    WriteResult result = WriteWhole(c.target, "x");
    EXPECT_EQ(result.status, c.status) << c.target;
    EXPECT_EQ(result.error, c.error) << c.target;
  }
  // The limit is 65536 bytes and the content 1048576, so writing fails partway with EFBIG. The
  // one-byte save afterwards still fits and must succeed.
  test::FileSizeLimit full(64 << 10);
  WriteResult result = WriteWhole(dir.File("big"), std::string(1 << 20, 'x'));
  EXPECT_EQ(result.status, WriteStatus::kFailed);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_TRUE(WriteWhole(dir.File("small"), "x"));
}

TEST(AtomicFile, NewFilesFollowTheUmask) {
  TempDir dir;
  // The umask belongs to the whole process, so the old one is put back after the save. 0666
  // without the bits of 027 leaves 0640.
  mode_t old = ::umask(027);
  ASSERT_TRUE(WriteFileAtomically(dir.File("n"), "x"));
  ::umask(old);
  EXPECT_EQ(StatOf(dir.File("n")).st_mode & 0777, 0640u);
}

// Files another thread creates while a write starts get the umask too.
TEST(AtomicFile, UmaskStaysSetWhileOtherThreadsCreateFiles) {
  TempDir dir, others;  // apart, so that the two threads do not queue on one directory
  mode_t old = ::umask(022);
  std::atomic<bool> stop{false};
  std::atomic<int> unmasked{0};
  // Under umask 022 a file asked for with 0666 gets 0644. If one does come out as 0666, the umask
  // was cleared for a moment while a save was running, since all threads share it.
  std::thread other([&] {
    std::string path = others.File("other");
    while (!stop) {
      // O_EXCL makes sure that the file is new in each round, so its mode comes from this very
      // call.
      int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
      if (fd < 0) continue;
      struct stat st {};
      if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) == 0666) ++unmasked;
      ::close(fd);
      ::unlink(path.c_str());
    }
  });
  std::string target = dir.File("t");
  // The clash depends on timing, hence the many rounds. One unmasked file is proof enough and ends
  // the loop.
  for (int i = 0; i < 5000 && unmasked == 0; ++i) {
    AtomicFileWriter w;
    ASSERT_EQ(w.Open(target), WriteStatus::kOk);
    ASSERT_TRUE(w.Write("x"));
    ASSERT_TRUE(w.Commit(/*durable=*/false));
    ::unlink(target.c_str());
  }
  stop = true;
  // The count is final only once the thread has ended.
  other.join();
  ::umask(old);
  EXPECT_EQ(unmasked, 0);
}

TEST(AtomicFile, ReplacementKeepsTheModeOfTheFile) {
  TempDir dir;
  test::OrdinaryUser user;  // whose writes clear the set-user and set-group bits
  // 02750 and 04700 carry the set-group and set-user bits. As writing clears them, they survive
  // only if the mode is set after the content.
  for (mode_t mode : {0600u, 0640u, 0604u, 0755u, 02750u, 04700u}) {
    std::string target = dir.Write("t", "old");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(WriteWhole(target, "new"));
    EXPECT_EQ(TempDir::Read(target), "new");
    EXPECT_EQ(StatOf(target).st_mode & 07777, mode) << std::oct << mode;
  }
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"t"}));
}

TEST(AtomicFile, LinkIsWrittenThroughAndADanglingOneGetsItsFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("other"));
  std::string real = dir.Write("other/real", "a");
  // A null points stands for the absolute path of the real file, known only at run time. The order
  // matters: "chain" goes through "rel", made two rounds earlier.
  struct Case {
    const char* link;
    const char* points;  // as written in the link
    const char* file;    // what gets the content
  } cases[] = {
      {"abs", nullptr, "other/real"},
      {"rel", "other/real", "other/real"},
      {"other/up", "../other/real", "other/real"},
      {"chain", "rel", "other/real"},
      {"dangling", "other/new", "other/new"},
  };
  for (const Case& c : cases) {
    std::string points = c.points ? c.points : real;
    ASSERT_EQ(::symlink(points.c_str(), dir.File(c.link).c_str()), 0);
    // The content is the link's own name, so each round writes something different and an earlier
    // round's content cannot pass for this one's.
    ASSERT_TRUE(WriteWhole(dir.File(c.link), c.link)) << c.link;
    EXPECT_EQ(TempDir::Read(dir.File(c.file)), c.link);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File(c.link))) << c.link;
  }
  EXPECT_EQ(Names(dir.File("other")), (std::vector<std::string>{"new", "real", "up"}));
}

TEST(AtomicFile, HardLinkedFileStaysOneFile) {
  TempDir dir;
  std::string target = dir.Write("t", "a longer old content");
  ASSERT_EQ(::chmod(target.c_str(), 02750), 0);
  ASSERT_EQ(::link(target.c_str(), dir.File("other").c_str()), 0);
  // Renaming a new file over the target would change its inode and leave the other name with the
  // old content.
  ino_t inode = StatOf(target).st_ino;
  test::OrdinaryUser user;
  // The old content is 20 bytes long. "new" checks that the rest is cut off, 5 MiB that the file
  // can grow, and the empty string that it can shrink to nothing.
  for (const std::string& content :
       {std::string("new"), std::string(5 << 20, 'n'), std::string()}) {
    ASSERT_TRUE(WriteWhole(target, content));
    // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of text.
    EXPECT_TRUE(TempDir::Read(dir.File("other")) == content);
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(StatOf(target).st_nlink, 2u);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 02750u);
  }
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"other", "t"}));
}

TEST(AtomicFile, WritableFileInADirectoryThatCannotBeWrittenIsRewrittenInPlace) {
  TempDir dir, state;
  // A rewrite in place keeps its records under this directory, so the test gives it one of its
  // own.
  test::ScopedEnv stateHome("XDG_STATE_HOME", state.Path());
  std::string target = dir.Write("t", "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ino_t inode = StatOf(target).st_ino;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
  {
    test::OrdinaryUser user;
    EXPECT_TRUE(WriteWhole(target, "new content"));
    // Rewriting in place needs a file that is already there. A new name in this directory has
    // nothing to fall back on.
    EXPECT_EQ(WriteWhole(dir.File("fresh"), "x").status, WriteStatus::kCannotCreate);
  }
  ::chmod(dir.Path().c_str(), 0700);
  EXPECT_EQ(TempDir::Read(target), "new content");
  EXPECT_EQ(StatOf(target).st_ino, inode);
  EXPECT_EQ(StatOf(target).st_mode & 0777, 0640u);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"t"}));
  // The records folder was made for the rewrite, and a finished rewrite leaves it empty.
  EXPECT_EQ(Names(state.File("pellora")), std::vector<std::string>{});
}

TEST(AtomicFile, ReadOnlyFileIsRefusedUnlessOverwritingWasAsked) {
  TempDir dir;
  std::string target = dir.Write("t", "precious");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  ASSERT_EQ(::symlink("t", dir.File("link").c_str()), 0);
  for (const char* name : {"t", "link"}) {
    // No OrdinaryUser yet: the refusal must come from the file's mode, even if the tests run as
    // root, who could write it. Through the link, the mode of the file it points to decides.
    EXPECT_EQ(WriteWhole(dir.File(name), "new").status, WriteStatus::kReadOnly) << name;
    EXPECT_FALSE(WriteFileAtomically(dir.File(name), "new"));
  }
  EXPECT_EQ(TempDir::Read(target), "precious");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"link", "t"}));

  ASSERT_TRUE(WriteWhole(target, "new", /*overwriteReadOnly=*/true));
  EXPECT_EQ(TempDir::Read(target), "new");
  // Overwriting does not make the file writable for good; it keeps mode 0444.
  EXPECT_EQ(StatOf(target).st_mode & 0777, 0444u);
  // Neither the directory nor the file can be written: nothing can be done.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
  test::OrdinaryUser user;
  EXPECT_EQ(WriteWhole(target, "x", true).status, WriteStatus::kCannotCreate);
  EXPECT_EQ(TempDir::Read(target), "new");
}

TEST(AtomicFile, OwnerAndGroupOfAnotherUsersFileAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  TempDir dir;
  std::string target = dir.Write("t", "old");
  ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  // Set after the owner, because a chown can clear the set-user bit. The save has to mind the same
  // order to end with 04640.
  ASSERT_EQ(::chmod(target.c_str(), 04640), 0);
  ASSERT_TRUE(WriteWhole(target, "new"));
  struct stat st = StatOf(target);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 04640u);
  EXPECT_EQ(TempDir::Read(target), "new");
}

TEST(AtomicFile, OwnerThatCannotBeGivenBackIsKeptByWritingInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
  TempDir dir;
  std::string shared = dir.Write("shared", "old");
  std::string theirs = dir.Write("theirs", "precious");
  for (const std::string& path : {shared, theirs})
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  // Mode 0666 lets everyone write the file, but an ordinary user cannot give a new file to 65534.
  // Writing into the existing inode is what keeps the owner.
  ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
  ino_t inode = StatOf(shared).st_ino;
  test::OrdinaryUser user;
  ASSERT_TRUE(WriteWhole(shared, "new"));
  EXPECT_EQ(TempDir::Read(shared), "new");
  EXPECT_EQ(StatOf(shared).st_ino, inode);
  EXPECT_EQ(StatOf(shared).st_uid, 65534u);
  // A file the user may not write is theirs: read-only to this user.
  EXPECT_EQ(WriteWhole(theirs, "x").status, WriteStatus::kReadOnly);
  EXPECT_EQ(TempDir::Read(theirs), "precious");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"shared", "theirs"}));
}

// Replaced by a file this user owns, another user's file cannot keep its
// group either: the group's rights go rather than pass to the user's group.
TEST(AtomicFile, GroupThatCannotBeGivenBackTakesTheGroupsRightsAlong) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
  TempDir dir;
  std::string theirs = dir.Write("theirs", "old");
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  // The user is neither owner nor in the group, so only the last digit, read, applies. That makes
  // the plain save below read-only.
  ASSERT_EQ(::chmod(theirs.c_str(), 0464), 0);
  test::OrdinaryUser user;
  ASSERT_EQ(WriteWhole(theirs, "new").status, WriteStatus::kReadOnly);
  ASSERT_TRUE(WriteWhole(theirs, "new", /*overwriteReadOnly=*/true));
  EXPECT_EQ(TempDir::Read(theirs), "new");
  // From 0464 the group's 6 is dropped, while the owner's 4 and the others' 4 stay.
  EXPECT_EQ(StatOf(theirs).st_mode & 0777, 0404u);
}

}  // namespace
}  // namespace pellora
