#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::TempDir;

TEST(OpenRegularFile, OpensFilesAndLinksToThem) {
  TempDir dir;
  std::string file = dir.Write("f", "12345");
  ASSERT_EQ(::symlink(file.c_str(), dir.File("l").c_str()), 0);
  for (const std::string& path : {file, dir.File("l")}) {
    std::int64_t length = -1;
    UniqueFd fd = OpenRegularFile(path, &length);
    ASSERT_TRUE(fd) << path;
    EXPECT_EQ(length, 5);
    char buf[8];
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

}  // namespace
}  // namespace pellora
