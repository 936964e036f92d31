/*
 * Checks how starting directories are drawn from the text of a mount table and how the directories
 * below one are listed. The mount tests work on strings alone; the listing test builds a real
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dir_choices.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using Names = std::vector<std::string>;

TEST(UnescapeMountField, TurnsOctalEscapesBackIntoBytes) {
  // A backslash and three octal digits make one byte: \040 is 32, a space. \08 has a digit that is
  // not octal and \04 is one digit short, so both stay.
  struct {
    const char* field;
    std::string bytes;
  } cases[] = {{"/media/My\\040Disk", "/media/My Disk"},
               {"/a\\011b\\012c", "/a\tb\nc"},
               {"/back\\134slash", "/back\\slash"},
               {"/utf\\303\\251", "/utf\xC3\xA9"},
               // Not an escape: kept as it is.
               {"/x\\08", "/x\\08"},
               {"/end\\04", "/end\\04"},
               {"/plain", "/plain"}};
  for (const auto& c : cases) EXPECT_EQ(UnescapeMountField(c.field), c.bytes) << c.field;
}

TEST(MountPoints, LeavesOutVirtualFileSystems) {
  const char* mounts =
      "sysfs /sys sysfs rw,nosuid 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "udev /dev devtmpfs rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
      "server:/export /mnt/nfs nfs4 rw 0 0\n"
      "broken-line\n"
      "\n";
  // The line without a mount point and the empty line are passed over.
  EXPECT_EQ(MountPoints(mounts), (Names{"/", "/media/usb stick", "/mnt/nfs"}));
}

TEST(RootsFrom, RootHomeAndVolumesOnceEachWithASlash) {
  const char* mounts =
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "/dev/sdb1 /Media/B vfat rw 0 0\n"
      "/dev/sdb2 /media/a vfat rw 0 0\n";
  // Order ignores case: /media/a/ precedes /Media/B/, which byte order would put first.
  EXPECT_EQ(RootsFrom("/home/ann", mounts),
            (Names{"/", "/home/", "/home/ann/", "/media/a/", "/Media/B/"}));
  // An empty home adds nothing, and a home of / is not listed twice.
  EXPECT_EQ(RootsFrom("", ""), (Names{"/"}));
  EXPECT_EQ(RootsFrom("/", ""), (Names{"/"}));
}

TEST(Subdirectories, SortedVisibleDirectoriesOnly) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  // \xFF is not valid UTF-8; the name must come back byte for byte.
  for (const char* name : {"beta", "Alpha", ".hidden", "gamma", "odd\xFFname"}) {
    fs::create_directory(dir.File(name));
  }
  dir.Write("file.txt", "x");
  fs::create_directory_symlink(dir.File("gamma"), dir.File("link"));
  fs::create_symlink(dir.File("file.txt"), dir.File("filelink"));
  // A link counts by what it points to: the one to a directory stays, the one to a file goes.
  EXPECT_EQ(Subdirectories(dir.Path()), (Names{"Alpha", "beta", "gamma", "link", "odd\xFFname"}));
  EXPECT_EQ(Subdirectories(dir.File("missing")), Names{});
}

}  // namespace
}  // namespace pellora
