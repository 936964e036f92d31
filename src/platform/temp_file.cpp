#include "platform/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace pellora {
namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::size_t kSuffixLength = 6;
constexpr int kNameTries = 100;
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string TemporarySuffix() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
    // Only uniqueness matters, and a clash is retried.
    static std::atomic<std::uint64_t> counter{0};
    bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull);
  }
  std::string suffix(kSuffixLength, 'x');
  for (char& c : suffix) {
    c = kSuffixChars[bits % (sizeof kSuffixChars - 1)];
    bits /= sizeof kSuffixChars - 1;
  }
  return suffix;
}

namespace {

bool IsTemporaryName(std::string_view name, const std::string& prefix) {
  if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size())) {
    bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

// Linking an unnamed file needs its /proc entry, or the right to follow any
// descriptor (AT_EMPTY_PATH); without /proc, named temporaries are used.
bool CanLinkUnnamed() {
  static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
  return procMounted;
}

int LinkUnnamed(int fd, const std::string& name) {
  std::string proc = "/proc/self/fd/";
  proc.append(std::to_string(fd));
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return -1;
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
}

// A rename that never replaces a file: on file systems without the flag, a
// link and an unlink do the same.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

std::string_view FileName(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

// Removes one temporary when its writer is gone: the lock a writer holds
// ends with the writer, however it ended.
void RemoveIfStale(int dirFd, const char* name) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid())
    return;
  UniqueFd fd(::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  struct stat opened {};
  if (!fd || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(fd.Get(), &opened) != 0 ||
      opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
    return;
  ::unlinkat(dirFd, name, 0);
}

}  // namespace

// Appended, not chained with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
std::string TemporaryPrefix(const std::string& base) {
  constexpr std::size_t kAround = 1 + 5 + kSuffixLength;  // ".", ".tmp-" and the suffix
  std::string prefix = ".";
  prefix.append(base, 0, kNameMax - kAround);
  return prefix.append(".tmp-");
}

namespace {

// base, cut to leave room, then a tag of five bytes (".new-").
std::string KeptPrefix(const std::string& base, const char* tag) {
  constexpr std::size_t kAround = 5 + kSuffixLength;
  std::string prefix(base, 0, kNameMax - kAround);
  return prefix.append(tag);
}

}  // namespace

std::string RecoveryPrefix(const std::string& base) {
  return KeptPrefix(base, ".new-");
}

std::string OriginalPrefix(const std::string& base) {
  return KeptPrefix(base, ".old-");
}

TempFile CreateTemporary(const std::string& dir, const std::string& base, mode_t mode,
                         TempKind kind) {
  TempFile temp;
  if (kind == TempKind::kUnnamedWherePossible && CanLinkUnnamed()) {
    std::string where = dir.empty() ? "." : dir;
    temp.fd.Reset(::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (temp.fd) {
      ::flock(temp.fd.Get(), LOCK_EX | LOCK_NB);
      return temp;
    }
    // Other errors (no right to write there) are the directory's, not the file system's.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return temp;
  }
  std::string prefix = JoinPath(dir, TemporaryPrefix(base));
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string name = prefix + TemporarySuffix();
    temp.fd.Reset(::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode));
    if (temp.fd) {
      ::flock(temp.fd.Get(), LOCK_EX | LOCK_NB);
      temp.path = name;
      return temp;
    }
    if (errno != EEXIST) return temp;
  }
  return temp;
}

bool NameTemporary(TempFile& temp, const std::string& dir, const std::string& prefix) {
  if (!temp.path.empty() && IsTemporaryName(FileName(temp.path), prefix)) return true;
  for (int tries = 0; tries < kNameTries; ++tries) {
    if (NameTemporaryAs(temp, JoinPath(dir, prefix + TemporarySuffix()))) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

bool NameTemporaryAs(TempFile& temp, const std::string& path) {
  int r = temp.path.empty() ? LinkUnnamed(temp.fd.Get(), path) : RenameNoReplace(temp.path, path);
  if (r != 0) return false;
  temp.path = path;
  return true;
}

void RemoveStaleTemporaries(const std::string& dir, const std::string& base) {
  DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!listing) return;
  const std::string prefix = TemporaryPrefix(base);
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTemporaryName(entry->d_name, prefix)) RemoveIfStale(::dirfd(listing), entry->d_name);
  }
  ::closedir(listing);
}

}  // namespace pellora
