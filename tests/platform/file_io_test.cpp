/*
 * Tests the file helpers on real files, links, FIFOs, sockets and devices. OpenRegularFile must
 * turn down whatever is not a regular file without waiting on it, and GetFileIdentity must see
 * through links. OverwriteFrom copies one open file over another and must tell whether a failure
 * left the target as it was; the fixture opens both ends for it.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::TempDir;

TEST(OpenRegularFile, OpensFilesAndLinksToThem) {
  TempDir dir;
  std::string file = dir.Write("f", "12345");
  ASSERT_EQ(::symlink(file.c_str(), dir.File("l").c_str()), 0);
  for (const std::string& path : {file, dir.File("l")}) {
    // No file has this length, so the 5 below must come from the call.
    std::int64_t length = -1;
    UniqueFd fd = OpenRegularFile(path, &length);
    ASSERT_TRUE(fd) << path;
    EXPECT_EQ(length, 5);
    char buf[8];
    // The file ends before the 8 bytes are filled: ReadFull then returns the shorter count.
    EXPECT_EQ(ReadFull(fd.Get(), buf, sizeof buf), 5);
  }
}

TEST(OpenRegularFile, RefusesSpecialFilesAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sock = dir.File("sock");
  // sun_path is a small fixed array. If the temporary path does not fit, no socket is made and the
  // path is refused as missing.
  if (sock.size() < sizeof addr.sun_path) {
    sock.copy(addr.sun_path, sock.size());
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  for (const std::string& path :
       {dir.File("fifo"), sock, dir.Path(), std::string("/dev/null"), dir.File("missing")})
    EXPECT_FALSE(OpenRegularFile(path)) << path;  // a FIFO would block a plain open
  ::close(s);
}

TEST(FileIdentity, HardAndSymbolicLinksAreTheSameFile) {
  TempDir dir;
  std::string a = dir.Write("a", "x");
  // Same content as a, so that identity cannot be mistaken for equal bytes.
  std::string b = dir.Write("b", "x");
  ASSERT_EQ(::link(a.c_str(), dir.File("hard").c_str()), 0);
  ASSERT_EQ(::symlink(a.c_str(), dir.File("soft").c_str()), 0);
  FileIdentity ia, ib, ih, is;
  ASSERT_TRUE(GetFileIdentity(a, &ia) && GetFileIdentity(b, &ib));
  ASSERT_TRUE(GetFileIdentity(dir.File("hard"), &ih) && GetFileIdentity(dir.File("soft"), &is));
  EXPECT_EQ(ia, ih);
  EXPECT_EQ(ia, is);
  EXPECT_FALSE(ia == ib);
  EXPECT_FALSE(GetFileIdentity(dir.File("none"), &ia));
}

class OverwriteTest : public ::testing::Test {
 protected:
  // A source holding content, read from its end as a writer leaves it.
  UniqueFd Source(const std::string& content) {
    // With the offset at the end, a plain read would find nothing, so OverwriteFrom has to go back
    // to the start itself.
    UniqueFd fd(::open(dir.Write("from", content).c_str(), O_RDWR | O_APPEND | O_CLOEXEC));
    ::lseek(fd.Get(), 0, SEEK_END);
    return fd;
  }
  UniqueFd Target(const std::string& content) {
    // Opened without O_TRUNC, so the old content is still there when OverwriteFrom begins.
    return UniqueFd(::open(dir.Write("to", content).c_str(), O_WRONLY | O_CLOEXEC));
  }
  std::string TargetContent() const { return TempDir::Read(dir.File("to")); }

  TempDir dir;
  std::string buffer;
};

TEST_F(OverwriteTest, FileHoldsExactlyTheNewBytes) {
  // New content shorter than the old must leave no old tail behind.
  struct {
    std::string old, fresh;
  } cases[] = {
      {"a much longer old content", "new"},
      {"old", "a new content longer than the old"},
      {"old", ""},
      {"", std::string(3 << 20, 'n') + "end"},  // more than one piece
  };
  for (const auto& c : cases) {
    UniqueFd from = Source(c.fresh), to = Target(c.old);
    EXPECT_EQ(OverwriteFrom(from.Get(), to.Get(), c.fresh.size(), buffer), Overwrite::kDone);
    EXPECT_TRUE(TargetContent() == c.fresh) << c.old;
  }
}

TEST_F(OverwriteTest, FailureTellsWhetherTheFileWasChanged) {
  UniqueFd short_source = Source("abc"), to = Target("old");
  // The source holds 3 bytes where 10 are announced; the shortage must be noticed before the
  // target is written.
  EXPECT_EQ(OverwriteFrom(short_source.Get(), to.Get(), 10, buffer), Overwrite::kUntouched);
  EXPECT_EQ(TargetContent(), "old");

  UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  // Writes to /dev/full fail with ENOSPC. Where the device does not exist the check is left out.
  if (full) {
    EXPECT_EQ(OverwriteFrom(short_source.Get(), full.Get(), 3, buffer), Overwrite::kUntouched);
  }

  const std::string fresh(3 << 20, 'n');
  UniqueFd from = Source(fresh);
  to = Target("old");
  {
    test::FileSizeLimit limit(1 << 20);  // the disk fills after the first piece
    EXPECT_EQ(OverwriteFrom(from.Get(), to.Get(), fresh.size(), buffer), Overwrite::kPartly);
  }
  // The first MiB of new content has replaced the old text, which is why the result is kPartly and
  // not kUntouched.
  EXPECT_EQ(TargetContent(), std::string(1 << 20, 'n'));
}

}  // namespace
}  // namespace pellora
