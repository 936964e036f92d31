#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace pellora {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// Writing through a symbolic link replaces the file it names, not the link.
std::string ResolveTarget(const std::string& target) {
  char resolved[PATH_MAX];
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
      ::realpath(target.c_str(), resolved))
    return resolved;
  return target;
}

mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

bool AtomicFileWriter::Open(const std::string& target) {
  Abort();
  m_target = ResolveTarget(target);
  struct stat st {};
  bool exists = ::stat(m_target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;

  std::string::size_type slash = m_target.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
  std::string pattern = dir + "." + base + ".tmp-XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  m_fd.Reset(fd);
  m_temp = pattern;
  mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
  ::fchmod(fd, mode);
  m_buffer.clear();
  m_buffer.reserve(kBufferSize);
  m_failed = false;
  return true;
}

bool AtomicFileWriter::Flush() {
  if (!m_failed && !m_buffer.empty() && !WriteFull(m_fd.Get(), m_buffer.data(), m_buffer.size()))
    m_failed = true;
  m_buffer.clear();
  return !m_failed;
}

bool AtomicFileWriter::Write(const char* data, std::size_t n) {
  if (!m_fd || m_failed) return false;
  if (m_buffer.size() + n > kBufferSize && !Flush()) return false;
  if (n >= kBufferSize) {
    if (!WriteFull(m_fd.Get(), data, n)) m_failed = true;
    return !m_failed;
  }
  m_buffer.append(data, n);
  return true;
}

bool AtomicFileWriter::Commit(bool durable) {
  if (!m_fd) return false;
  bool ok = Flush() && (!durable || ::fsync(m_fd.Get()) == 0);
  ok = (::close(m_fd.Release()) == 0) && ok;
  if (ok && ::rename(m_temp.c_str(), m_target.c_str()) == 0) {
    m_temp.clear();
    return true;
  }
  Abort();
  return false;
}

void AtomicFileWriter::Abort() {
  m_fd.Reset();
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
  m_buffer.clear();
}

bool WriteFileAtomically(const std::string& target, std::string_view content) {
  AtomicFileWriter w;
  return w.Open(target) && w.Write(content) && w.Commit();
}

}  // namespace pellora
