// Rewrites in place killed at every step, failing midway, and what the next
// start finds of them.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/leftover_saves.h"
#include "support/file_size_limit.h"
#include "support/killed_save.h"
#include "support/temp_dir.h"
#include "support/written_files.h"

namespace pellora {
namespace {

using test::KilledSave;
using test::Names;
using test::StatOf;
using test::TempDir;

// Puts content into the file it is, keeping its links.
void Refill(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

class InPlaceRewriteTest : public ::testing::Test {
 protected:
  std::string RecordsDir() const { return state.File("pellora"); }
  std::vector<std::string> Records() const {
    return std::filesystem::exists(RecordsDir()) ? Names(RecordsDir()) : std::vector<std::string>{};
  }

  TempDir dir, state;
  test::ScopedEnv stateHome{"XDG_STATE_HOME", state.Path()};
  const std::string old = std::string(3 << 20, 'o') + "old end";
  const std::string fresh = std::string(4 << 20, 'n') + "new end";
};

// Killed at any step, a file with a second link, or in a directory that
// cannot be written, holds its old content or its new one; else the next
// start finds both whole and can finish the save or put the old content back.
TEST_F(InPlaceRewriteTest, KilledAtEveryStepTheOldOrTheNewContentIsWholeOrRecoverable) {
  for (const char* sub : {"linked", "locked"}) ASSERT_EQ(::mkdir(dir.File(sub).c_str(), 0700), 0);
  std::string linked = dir.Write("linked/t", old);
  ASSERT_EQ(::link(linked.c_str(), dir.File("linked/other").c_str()), 0);
  std::string locked = dir.Write("locked/t", old);
  ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0500), 0);
  struct Case {
    std::string target;
    std::vector<std::string> names;
  } cases[] = {{linked, {"other", "t"}}, {locked, {"t"}}};
  for (const Case& c : cases) {
    const ino_t inode = StatOf(c.target).st_ino;
    int offered = 0;
    int step = 1;
    for (; KilledSave(c.target, fresh, step); ++step) {
      std::vector<LeftoverSave> left = FindLeftoverSaves();
      ASSERT_LE(left.size(), 1u) << step;
      if (left.empty()) {
        const std::string now = TempDir::Read(c.target);
        EXPECT_TRUE(now == old || now == fresh) << c.target << " step " << step;
      } else {
        ++offered;
        EXPECT_FALSE(left[0].targetChanged);
        EXPECT_TRUE(TempDir::Read(left[0].files.oldCopy) == old) << step;
        EXPECT_TRUE(TempDir::Read(left[0].files.newCopy) == fresh) << step;
        const bool finish = offered % 2 == 1;
        ASSERT_TRUE(SettleLeftoverSave(left[0], finish ? SettleWay::kFinish : SettleWay::kRestore));
        EXPECT_TRUE(TempDir::Read(c.target) == (finish ? fresh : old)) << step;
      }
      const std::string parent = c.target.substr(0, c.target.rfind('/'));
      EXPECT_EQ(Names(parent), c.names) << step;
      EXPECT_EQ(Records(), std::vector<std::string>{}) << step;
      EXPECT_EQ(StatOf(c.target).st_ino, inode);
      Refill(c.target, old);
    }
    // The pieces of both copies and of the rewrite are steps: the kills hit them all.
    EXPECT_GT(step, 3 + 4 + 4) << c.target;
    EXPECT_GT(offered, 4) << c.target;
    EXPECT_TRUE(TempDir::Read(c.target) == fresh);
  }
  ::chmod(dir.File("locked").c_str(), 0700);
}

TEST_F(InPlaceRewriteTest, FailingMidwayPutsTheOldContentBack) {
  std::string target = dir.Write("t", "old");
  ASSERT_EQ(::link(target.c_str(), dir.File("other").c_str()), 0);
  AtomicFileWriter w;
  ASSERT_EQ(w.Open(target), WriteStatus::kOk);
  ASSERT_TRUE(w.Write(fresh));
  WriteResult result;
  {
    test::FileSizeLimit full(1 << 20);  // the disk fills once the rewrite began
    result = w.Commit();
  }
  EXPECT_EQ(result.status, WriteStatus::kFailed);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_EQ(TempDir::Read(target), "old");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"other", "t"}));
  EXPECT_EQ(Records(), std::vector<std::string>{});
}

// A plain save renames: it copies nothing aside and records nothing.
TEST_F(InPlaceRewriteTest, OrdinarySaveKeepsNoCopy) {
  std::string target = dir.Write("t", old);
  test::g_writeStep = 0;
  SetWriteStepHook(&test::KillAtItsStep);
  EXPECT_TRUE(WriteFileAtomically(target, fresh));
  SetWriteStepHook(nullptr);
  EXPECT_EQ(test::g_writeStep, 0);
  EXPECT_FALSE(std::filesystem::exists(RecordsDir()));
}

TEST_F(InPlaceRewriteTest, NextStartSettlesWhatNeedsNoChoiceAndFlagsAChangedFile) {
  std::string target = dir.Write("t", old);
  ASSERT_EQ(::link(target.c_str(), dir.File("other").c_str()), 0);
  // Killed once the copies had names: each record then needs a choice.
  int step = 1;
  while (KilledSave(target, fresh, step) && FindLeftoverSaves().empty()) ++step;
  std::vector<LeftoverSave> left = FindLeftoverSaves();
  ASSERT_EQ(left.size(), 1u);
  // The file replaced meanwhile: nothing is written over the new one.
  ASSERT_EQ(::rename(dir.Write("replacement", "theirs").c_str(), target.c_str()), 0);
  left = FindLeftoverSaves();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].targetChanged);
  EXPECT_FALSE(SettleLeftoverSave(left[0], SettleWay::kFinish));
  EXPECT_EQ(TempDir::Read(target), "theirs");
  ForgetLeftoverSave(left[0]);
  EXPECT_TRUE(FindLeftoverSaves().empty());
  EXPECT_TRUE(TempDir::Read(left[0].files.newCopy) == fresh);

  // A record whose copies are gone, and one cut short, are removed unasked.
  const std::string records = RecordsDir();
  std::ofstream(records + "/recovery-AAAAAA") << "pellora-recovery 1\n1 2 644\n" << target;
  std::ofstream(records + "/recovery-BBBBBB")
      << "pellora-recovery 1\n1 2 644\n"
      << target << '\0' << dir.File("gone.old") << '\0' << dir.File("gone.new") << '\0';
  EXPECT_TRUE(FindLeftoverSaves().empty());
  EXPECT_EQ(Records(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pellora
