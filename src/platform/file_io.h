#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellora {

// An open file descriptor, closed when the object goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : m_fd(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }
  int Release();
  void Reset(int fd = -1);

 private:
  int m_fd = -1;
};

// Opens an ordinary file (a link to one included) for reading. Directories,
// FIFOs, sockets and devices are refused at once without blocking.
UniqueFd OpenRegularFile(const std::string& path, std::int64_t* length = nullptr);

// Reads until n bytes arrived or the file ends; -1 on a read error.
std::int64_t ReadFull(int fd, char* buffer, std::size_t n);

// One read of up to n bytes, retried only when a signal interrupts it.
std::int64_t ReadOnce(int fd, char* buffer, std::size_t n);
// The same at offset (pread), leaving the descriptor's offset alone, so that
// threads can share it.
std::int64_t ReadOnceAt(int fd, char* buffer, std::size_t n, std::int64_t offset);

// Writes all n bytes; false on an error (a full disk among them).
bool WriteFull(int fd, const char* data, std::size_t n);

enum class Overwrite { kDone, kUntouched, kPartly };
// Makes the file open as to hold the first size bytes of from, read from its
// start, and no more. Space is reserved first, so that a full disk stops the
// copy before it changes anything. On a failure, tells whether to was
// changed. buffer is working memory.
Overwrite OverwriteFrom(int from, int to, std::uint64_t size, std::string& buffer);

// Writing clears the set-user and set-group bits unless the writer may set
// them itself; where mode has them, they go back on the file open as fd.
void RestoreSpecialBits(int fd, mode_t mode);

// name in dir; name alone when dir is empty.
std::string JoinPath(const std::string& dir, const std::string& name);

// Makes the names made or removed in the directory that holds path reach the disk.
void SyncDirectoryOf(const std::string& path);

// A seam for tests: run between the pieces of a copy and at each step of a
// rewrite in place, so that a test can kill the writer at any of them.
using WriteStepHook = void (*)();
void SetWriteStepHook(WriteStepHook hook);
void WriteStep();

// Two names are the same file when they resolve to the same device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
bool GetFileIdentity(const std::string& path, FileIdentity* id);
bool GetFileIdentity(int fd, FileIdentity* id);

}  // namespace pellora
