/*
 * Checks the estimate of how much more memory the process can take, which is the least of several
 * bounds: available memory, cgroup limits and the address space limit. The parameterised test lays
 * out small proc and sys files below a temporary directory and passes it as the root, so its
 * results do not depend on the machine. The last test asks about the real system, from a forked
 * child.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/memory_headroom.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// 4096000 kB / 1024 = 4000 MiB, the result wherever no cgroup is tighter. MemFree is tiny, so
// reading the wrong line would show.
const std::string kMeminfo = "MemTotal: 8000000 kB\nMemFree: 100 kB\nMemAvailable: 4096000 kB\n";
const std::string kMountsV2 =
    "25 1 0:22 / /proc rw - proc proc rw\n"
    "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
// Only the second mount has the memory controller. Its root /docker/abc equals the cgroup path of
// the process, so the limit files lie directly at the mount point.
const std::string kMountsV1 =
    "33 32 0:30 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
    "36 32 0:33 /docker/abc /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n";

struct HeadroomCase {
  const char* name;
  std::map<std::string, std::string> files;  // below the fake root
  // In bytes; SIZE_MAX when no bound is known.
  std::size_t expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the name of the case instead of the
// raw bytes of the struct.
void PrintTo(const HeadroomCase& c, std::ostream* os) {
  *os << c.name;
}

class Headroom : public ::testing::TestWithParam<HeadroomCase> {};

TEST_P(Headroom, IsTheLeastOfWhatIsLeft) {
  test::TempDir root;
  for (const auto& [path, text] : GetParam().files) {
    // The paths lie several directories deep, so their parents are made first.
    std::filesystem::create_directories(std::filesystem::path(root.File(path)).parent_path());
    root.Write(path, text);
  }
  EXPECT_EQ(MemoryHeadroom(root.Path()), GetParam().expected);
}

// CgroupV2LimitLessUsage: 1024 MiB less 100 used, plus 50 of inactive_file, is 974; active_file is
// not given back. CgroupV2AncestorAndHighLimit: app has 3072 MiB left under memory.high, but its
// parent only 2048 - 1024 = 1024, and the tighter level wins. CgroupV1SeenFromAContainer: 512 -
// (256 - 128) = 384, taken from total_inactive_file, not from inactive_file. CgroupOverItsLimit:
// 1000 - 5000 must end at 0 and not wrap around to a huge unsigned number.
INSTANTIATE_TEST_SUITE_P(
    Sources, Headroom,
    ::testing::Values(HeadroomCase{"NothingKnown", {}, SIZE_MAX},
                      HeadroomCase{"MemAvailable", {{"proc/meminfo", kMeminfo}}, 4000 * kMiB},
                      HeadroomCase{"CgroupV2LimitLessUsage",
                                   {{"proc/meminfo", kMeminfo},
                                    {"proc/self/cgroup", "0::/user.slice/app\n"},
                                    {"proc/self/mountinfo", kMountsV2},
                                    {"sys/fs/cgroup/user.slice/app/memory.max", "1073741824\n"},
                                    {"sys/fs/cgroup/user.slice/app/memory.current", "104857600\n"},
                                    // Cache that can be dropped at once is not counted as used.
                                    {"sys/fs/cgroup/user.slice/app/memory.stat",
                                     "anon 1\nactive_file 5\ninactive_file 52428800\n"}},
                                   974 * kMiB},
                      HeadroomCase{"CgroupV2AncestorAndHighLimit",
                                   {{"proc/meminfo", kMeminfo},
                                    {"proc/self/cgroup", "0::/user.slice/app\n"},
                                    {"proc/self/mountinfo", kMountsV2},
                                    {"sys/fs/cgroup/user.slice/app/memory.max", "max\n"},
                                    {"sys/fs/cgroup/user.slice/app/memory.high", "3221225472\n"},
                                    {"sys/fs/cgroup/user.slice/app/memory.current", "0\n"},
                                    {"sys/fs/cgroup/user.slice/memory.max", "2147483648\n"},
                                    {"sys/fs/cgroup/user.slice/memory.current", "1073741824\n"}},
                                   1024 * kMiB},
                      HeadroomCase{"CgroupV2NoLimit",
                                   {{"proc/meminfo", kMeminfo},
                                    {"proc/self/cgroup", "0::/app\n"},
                                    {"proc/self/mountinfo", kMountsV2},
                                    {"sys/fs/cgroup/app/memory.max", "max\n"},
                                    {"sys/fs/cgroup/app/memory.current", "1000\n"}},
                                   4000 * kMiB},
                      // A container's mount shows its own cgroup as the root of the hierarchy.
                      HeadroomCase{
                          "CgroupV1SeenFromAContainer",
                          {{"proc/self/cgroup", "4:memory:/docker/abc\n3:cpu:/docker/abc\n0::/\n"},
                           {"proc/self/mountinfo", kMountsV1},
                           {"sys/fs/cgroup/memory/memory.limit_in_bytes", "536870912\n"},
                           {"sys/fs/cgroup/memory/memory.usage_in_bytes", "268435456\n"},
                           {"sys/fs/cgroup/memory/memory.stat",
                            "inactive_file 9\ntotal_inactive_file 134217728\n"}},
                          384 * kMiB},
                      HeadroomCase{"CgroupOverItsLimit",
                                   {{"proc/meminfo", kMeminfo},
                                    {"proc/self/cgroup", "0::/app\n"},
                                    {"proc/self/mountinfo", kMountsV2},
                                    {"sys/fs/cgroup/app/memory.max", "1000\n"},
                                    {"sys/fs/cgroup/app/memory.current", "5000\n"}},
                                   0}),
    [](const auto& c) { return c.param.name; });

TEST(Headroom, AddressSpaceLimitCountsWhatIsMappedAlready) {
  // In a child, so that the limit binds nothing else.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Taken before the limit is set, to compare with the room left afterwards.
    std::size_t before = MemoryHeadroom();
    std::FILE* f = std::fopen("/proc/self/status", "r");
    // Stays 0 if the VmSize line is not found, which counts as failed setup below.
    unsigned long long kb = 0;
    char line[256];
    while (f && std::fgets(line, sizeof line, f)) std::sscanf(line, "VmSize: %llu kB", &kb);
    if (f) std::fclose(f);
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    // What is mapped already, turned from kB into bytes, plus 512 MiB: that much room should be
    // left.
    limit.rlim_cur = kb * 1024 + 512 * kMiB;
    // Exit code 2 means that the setup failed, 1 a wrong result. _exit ends the child without
    // running the exit handlers it inherited from the test program.
    if (kb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    std::size_t room = MemoryHeadroom();
    // Room may be a little under 512 MiB, as the child can map more in between. The floor of 256
    // MiB is asked for only if more than 512 MiB was free before; otherwise another bound may be
    // the tighter one.
    bool bound = room <= 512 * kMiB && room <= before;
    ::_exit(bound && (room > 256 * kMiB || before <= 512 * kMiB) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child killed by a signal has no exit code to check.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pellora
