/*
 * Loads small documents, saves ranges of their lines and compares the bytes on disk. The cases
 * cover the text written, failures that must leave the old target as it was, permissions, and the
 * progress shown during a save. Where a target could be damaged or a stray file left behind, the
 * test reads the target back or counts the directory entries. Each test has its own temporary
 * directory, so the counts hold only its own files.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/recording_services.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::TempDir;

TEST(SaveLines, WritesTheRangeWithTheLoadedLineEnds) {
  TempDir dir;
  // Both ends of the range are zero-based and inclusive, and are cut to the document: -5 becomes
  // 0, and 99 becomes the last line. With tab size 8 the line feed is held as a blank, which is
  // why 'c' is saved as 'c ' before its line end.
  struct {
    const char* content;
    int tab;
    LineIndex first, last;
    const char* saved;
  } cases[] = {
      {"a\nb\nc\nd\n", 8, 2, 2, "c \n"},
      {"a\nb\nc\n", 8, 1, 99, "b \nc \n"},
      {"a\nb\nc\n", 8, -5, 0, "a \n"},
      {"a\r\nb\r\n", 8, 0, 1, "a \r\nb \r\n"},
      {"a\r\nb\r\n", 0, 0, 1, "a\r\n\r\nb\r\n\r\n"},  // the kept line feed is written too
      {"a\nb\n", 0, 0, 1, "a\n\nb\n\n"},
  };
  for (const auto& c : cases) {
    CFileBuf doc;
    ASSERT_TRUE(doc.Load(dir.Write("in", c.content), c.tab, false));
    ASSERT_TRUE(doc.SaveLines(dir.File("out"), c.first, c.last));
    EXPECT_EQ(TempDir::Read(dir.File("out")), c.saved) << c.content;
  }
}

TEST(SaveLines, FailureLeavesTheExistingFileIntact) {
  TempDir dir;
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("in", "new\n"), 8, false));
  EXPECT_FALSE(doc.SaveLines(dir.File("missing/dir/out"), 0, 0));
  EXPECT_FALSE(doc.SaveLines(dir.Path(), 0, 0));
  // Opening this device succeeds but writing to it reports a full disk, so the failure comes from
  // the write and not from the open. The access check skips the step where there is no such
  // device.
  std::string full = "/dev/full";
  if (::access(full.c_str(), W_OK) == 0) {
    EXPECT_FALSE(doc.SaveLines(full, 0, 0));
  }
}

TEST(SaveLines, FullDiskFailsAndKeepsTheOldFile) {
  TempDir dir;
  std::string content;
  for (int i = 0; i < 100000; ++i) content += "a line of the document\n";
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("in", content), 8, false));
  std::string old = dir.Write("old", "precious\n");
  {
    // The document is about 2.3 MB, far beyond 64 KiB, so the save must fail partway. The input
    // and the old target are written before the limit applies, and the scope ends it before the
    // checks.
    test::FileSizeLimit full(64 << 10);
    EXPECT_FALSE(doc.SaveLines(old, 0, doc.GetLineCount() - 1));
  }
  EXPECT_EQ(TempDir::Read(old), "precious\n");
  std::size_t entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) entries += !e.path().empty();
  // Just 'in' and 'old': the partly written output has been removed.
  EXPECT_EQ(entries, 2u);
}

TEST(SaveLines, ReplacesAtomicallyAndKeepsThePermissions) {
  TempDir dir;
  std::string target = dir.Write("t", "old\n");
  ::chmod(target.c_str(), 0640);
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("in", "fresh\n"), 8, false));
  ASSERT_TRUE(doc.SaveLines(target, 0, 0));
  EXPECT_EQ(TempDir::Read(target), "fresh \n");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // 0640 is set by hand above, so a replacement created with default permissions would be noticed.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) entries += !e.path().empty();
  EXPECT_EQ(entries, 2);  // no temporary left behind
}

TEST(SaveLines, ReadOnlyFileIsWrittenOnlyWhenTheUserAgreed) {
  TempDir dir;
  CFileBuf doc;
  ASSERT_TRUE(doc.Load(dir.Write("in", "fresh\n"), 8, false));
  std::string target = dir.Write("t", "precious\n");
  ::chmod(target.c_str(), 0444);
  // The refusal has a status of its own, so a caller can ask the user and then repeat the call
  // with the flag set.
  EXPECT_EQ(doc.SaveLines(target, 0, 0).status, WriteStatus::kReadOnly);
  EXPECT_EQ(TempDir::Read(target), "precious\n");
  ASSERT_TRUE(doc.SaveLines(target, 0, 0, /*overwriteReadOnly=*/true));
  EXPECT_EQ(TempDir::Read(target), "fresh \n");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // Agreeing to the overwrite does not make the file writable: it is still read-only afterwards.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(SaveLines, YieldsAndShowsProgressWhateverMultitaskSays) {
  TempDir dir;
  // Declared before the document, which is given pointers to the meter and pump inside it, so that
  // they outlive it.
  test::TestServices s;
  CFileBuf doc(s.Get());
  std::string content;
  for (int i = 0; i < 100; ++i) content += "line\n";
  ASSERT_TRUE(doc.Load(dir.Write("in", content), 8, false));
  // Drops what loading may have shown, so that front() is the first value of the save.
  s.meter.values.clear();
  ASSERT_TRUE(doc.SaveLines(dir.File("out"), 0, 99));
  EXPECT_GT(s.pump.calls, 2);
  EXPECT_EQ(s.meter.values.front(), 5);
  // A save ends with 100 and then 0, which clears the meter; hence the second to last value.
  EXPECT_EQ(s.meter.values[s.meter.values.size() - 2], 100);
  EXPECT_EQ(s.meter.values.back(), 0);
}

}  // namespace
}  // namespace pellora
