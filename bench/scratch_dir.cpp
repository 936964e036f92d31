#include "scratch_dir.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pellora::bench {
namespace {

constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                            SIGSEGV, SIGBUS,  SIGFPE, SIGILL};

// Kept in plain storage so that the signal handler needs no allocation.
char g_dir[PATH_MAX];
volatile sig_atomic_t g_child = 0;
std::string g_dirString;

// The fixed head of a record from getdents64; the name follows d_type.
struct Dirent64Head {
  std::uint64_t d_ino;
  std::int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
};
constexpr std::size_t kNameOffset = offsetof(Dirent64Head, d_type) + 1;

// Async-signal-safe: raw getdents64 and unlinkat instead of readdir, which
// allocates. The directory is flat; whatever a run left in it (the temporary
// of an interrupted atomic write too) goes.
void RemoveDirRaw() {
  if (g_dir[0] == '\0') return;
  int fd = ::open(g_dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buf[4096];
    for (;;) {
      long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
      if (n <= 0) break;
      for (long off = 0; off < n;) {
        unsigned short reclen;
        std::memcpy(&reclen, buf + off + offsetof(Dirent64Head, d_reclen), sizeof reclen);
        const char* name = buf + off + kNameOffset;
        off += reclen;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) ::unlinkat(fd, name, 0);
      }
    }
    ::close(fd);
  }
  ::rmdir(g_dir);
  g_dir[0] = '\0';
}

extern "C" void OnFatalSignal(int sig) {
  if (g_child > 0) ::kill(g_child, SIGKILL);
  RemoveDirRaw();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

bool CreateScratch() {
  const char* base = std::getenv("TMPDIR");
  if (base == nullptr || *base == '\0') base = "/tmp";
  std::string pattern = std::string(base) + "/pellora-bench-XXXXXX";
  if (pattern.size() >= sizeof g_dir) return false;
  std::memcpy(g_dir, pattern.c_str(), pattern.size() + 1);
  if (::mkdtemp(g_dir) == nullptr) {
    g_dir[0] = '\0';
    return false;
  }
  g_dirString = g_dir;
  InstallHandlers();
  std::atexit(RemoveScratch);
  return true;
}

const std::string& ScratchDir() {
  return g_dirString;
}

std::string ScratchPath(const char* name) {
  return g_dirString + "/" + name;
}

void RemoveScratch() {
  RemoveDirRaw();
}

void TrackChild(pid_t pid) {
  g_child = pid;
}

void RestoreDefaultSignals() {
  for (int sig : kSignals) std::signal(sig, SIG_DFL);
}

}  // namespace pellora::bench
