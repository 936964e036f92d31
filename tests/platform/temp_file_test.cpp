/*
 * Checks which files are left in a directory around atomic writes, by comparing its listing with
 * an expected one. Child processes that are killed stand for writers that never commit, and a
 * later write to the same target clears the stale temporary one of them left. The last test covers
 * a target whose name leaves no room for additions.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/temp_file.h"
#include "support/temp_dir.h"
#include "support/written_files.h"

namespace pellora {
namespace {

using test::Names;
using test::TempDir;

// Runs work in a child process and kills it with SIGKILL once work is done,
// as a user's kill -9 would in the middle of a write.
template <class Work>
void KillWhenReady(Work work) {
  // The child sends one byte when work is done, and the parent blocks until it arrives. If the
  // child exits early, the read returns 0 and the expectation fails.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(ready[0]);
    work();
    char c = 1;
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  // The parent's own write end had to be closed first, or this read would never see end of file
  // after an early exit.
  char c = 0;
  EXPECT_EQ(::read(ready[0], &c, 1), 1) << "the child ended before it was killed";
  ::close(ready[0]);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

TEST(TempFile, WriterKilledBeforeItCommitsLeavesNothingBehind) {
  TempDir dir;
  std::string existing = dir.Write("existing", "old");
  std::string linked = dir.Write("linked", "old");
  ASSERT_EQ(::link(linked.c_str(), dir.File("other").c_str()), 0);
  const std::vector<std::string> before = Names(dir.Path());
  // The targets are a new name, a plain file and a file with a second hard link.
  for (const std::string& target : {dir.File("new"), existing, linked}) {
    KillWhenReady([&] {
      AtomicFileWriter w;
      if (w.Open(target) != WriteStatus::kOk || !w.Write(std::string(8 << 20, 'x'))) ::_exit(1);
    });
    EXPECT_EQ(Names(dir.Path()), before) << target;
  }
  EXPECT_EQ(TempDir::Read(existing), "old");
  EXPECT_EQ(TempDir::Read(linked), "old");
}

TEST(TempFile, StaleTemporariesOfKilledWritersAreRemovedOnTheNextWrite) {
  TempDir dir;
  KillWhenReady([&] {
    TempFile killed = CreateTemporary(dir.Path(), "t", 0600, TempKind::kNamed);
    if (!killed.fd || ::write(killed.fd.Get(), "partial", 7) != 7) ::_exit(1);
  });
  ASSERT_EQ(Names(dir.Path()).size(), 1u);
  // Near misses of the temporary's name: five or seven characters after the dash, another target,
  // an underscore, no leading dot, and nothing after the dash.
  std::vector<std::string> kept = {".t.tmp-abc12",  ".t.tmp-abc1234", ".u.tmp-abc123",
                                   ".t.tmp-ab_123", "t.new-abc123",   ".t.tmp-"};
  for (const std::string& name : kept) dir.Write(name, "keep");
  // This name and the two that follow have the right form, with six letters at the end; they are
  // kept for being a directory, a link, or another user's file.
  std::filesystem::create_directory(dir.File(".t.tmp-direct"));
  ASSERT_EQ(::symlink("t.new-abc123", dir.File(".t.tmp-symlnk").c_str()), 0);
  kept.insert(kept.end(), {".t.tmp-direct", ".t.tmp-symlnk"});
  // Only root can give a file to another user, so this case is left out otherwise.
  if (::geteuid() == 0) {
    dir.Write(".t.tmp-theirs", "keep");
    ASSERT_EQ(::chown(dir.File(".t.tmp-theirs").c_str(), 65534, 65534), 0);
    kept.push_back(".t.tmp-theirs");
  }
  // Still in scope during the write below, which must leave this temporary alone.
  TempFile running = CreateTemporary(dir.Path(), "t", 0600, TempKind::kNamed);
  ASSERT_TRUE(running.fd);
  kept.push_back(running.path.substr(dir.Path().size() + 1));

  ASSERT_TRUE(WriteFileAtomically(dir.File("t"), "x"));
  kept.push_back("t");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir.Path()), kept);
}

TEST(TempFile, NamesFitForTheLongestFileName) {
  TempDir dir;
  // 255 bytes is the usual limit for a Linux file name, so a temporary or recovery name cannot
  // simply add to it.
  const std::string longest(255, 'L');
  ASSERT_TRUE(WriteFileAtomically(dir.File(longest), "x"));
  TempFile named = CreateTemporary(dir.Path(), longest, 0600, TempKind::kNamed);
  ASSERT_TRUE(named.fd);
  EXPECT_TRUE(NameTemporary(named, dir.Path(), RecoveryPrefix(longest)));
  EXPECT_EQ(TempDir::Read(dir.File(longest)), "x");
}

}  // namespace
}  // namespace pellora
