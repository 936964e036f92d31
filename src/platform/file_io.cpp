/*
 * Gives the rest of the program descriptor ownership and POSIX reads, writes and copies that carry
 * on after signals. ReadFull and WritePrefix loop until the count is met, and OverwriteFrom joins
 * them into a copy that goes piece by piece, calling WriteStep after each one. The copy moves the
 * offsets of both descriptors, so neither may be shared with another reader meanwhile.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace pellora {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int UniqueFd::Release() {
  int fd = m_fd;
  m_fd = -1;
  return fd;
}

void UniqueFd::Reset(int fd) {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = fd;
}

UniqueFd OpenRegularFile(const std::string& path, std::int64_t* length) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return {};
  // Checked on the open descriptor rather than the path, so the type and length belong to the very
  // file that is returned.
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  // O_NONBLOCK served only the open; the caller gets a descriptor with ordinary blocking reads.
  int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  if (length) *length = static_cast<std::int64_t>(st.st_size);
  return fd;
}

std::int64_t ReadFull(int fd, char* buffer, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buffer + got, n - got);
    if (r == 0) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      // An error gives -1 even after some bytes arrived, so a short count means the end of the
      // file.
      return -1;
    }
    got += static_cast<std::size_t>(r);
  }
  return static_cast<std::int64_t>(got);
}

std::int64_t ReadOnce(int fd, char* buffer, std::size_t n) {
  for (;;) {
    ssize_t r = ::read(fd, buffer, n);
    if (r >= 0 || errno != EINTR) return r;
  }
}

std::int64_t ReadOnceAt(int fd, char* buffer, std::size_t n, std::int64_t offset) {
  for (;;) {
    ssize_t r = ::pread(fd, buffer, n, static_cast<off_t>(offset));
    if (r >= 0 || errno != EINTR) return r;
  }
}

namespace {

std::atomic<WriteStepHook> g_writeStepHook{nullptr};

// Writes until all n bytes are written or an error stops it; the bytes written.
std::size_t WritePrefix(int fd, const char* data, std::size_t n) {
  std::size_t put = 0;
  while (put < n) {
    ssize_t w = ::write(fd, data + put, n - put);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    put += static_cast<std::size_t>(w);
  }
  return put;
}

}  // namespace

void RestoreSpecialBits(int fd, mode_t mode) {
  if (mode & (S_ISUID | S_ISGID)) ::fchmod(fd, mode & 07777);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

void SyncDirectoryOf(const std::string& path) {
  // For a bare name rfind gives npos, and npos + 1 wraps to 0: dir is empty and "." is synced.
  // "/a/b" gives "/a/".
  const std::string dir = path.substr(0, path.rfind('/') + 1);
  UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.Get());
}

void SetWriteStepHook(WriteStepHook hook) {
  g_writeStepHook = hook;
}

void WriteStep() {
  if (WriteStepHook hook = g_writeStepHook.load(std::memory_order_relaxed)) hook();
}

bool WriteFull(int fd, const char* data, std::size_t n) {
  return WritePrefix(fd, data, n) == n;
}

Overwrite OverwriteFrom(int from, int to, std::uint64_t size, std::string& buffer) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  // KEEP_SIZE reserves blocks without changing the length a reader sees. Only a full disk or quota
  // stops here; a file system that cannot reserve goes on to the plain copy.
  if (::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
      (errno == ENOSPC || errno == EDQUOT))
    return Overwrite::kUntouched;
  if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
    return Overwrite::kUntouched;
  buffer.resize(kPiece);
  bool touched = false;
  for (std::uint64_t done = 0; done < size;) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - done));
    bool read = ReadFull(from, buffer.data(), want) == static_cast<std::int64_t>(want);
    std::size_t put = read ? WritePrefix(to, buffer.data(), want) : 0;
    touched = touched || put > 0;
    // A size of 2.5 MiB goes as 1, 1 and 0.5 MiB. Failing in the first piece before a byte is
    // written is kUntouched; failing in the second is kPartly.
    if (put != want) return touched ? Overwrite::kPartly : Overwrite::kUntouched;
    done += want;
    WriteStep();
  }
  // Cutting comes last: a longer old file still has its tail until here, so a failed cut counts as
  // kPartly.
  return ::ftruncate(to, static_cast<off_t>(size)) == 0 ? Overwrite::kDone : Overwrite::kPartly;
}

bool GetFileIdentity(const std::string& path, FileIdentity* id) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *id = {st.st_dev, st.st_ino};
  return true;
}

bool GetFileIdentity(int fd, FileIdentity* id) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  *id = {st.st_dev, st.st_ino};
  return true;
}

}  // namespace pellora
