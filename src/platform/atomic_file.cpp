#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/in_place_rewrite.h"

namespace pellora {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr int kMaxLinks = 40;  // as the system allows when it resolves a path

std::string DirectoryOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names once links in its last component are followed, a
// relative link read against the directory of the link itself; the path
// itself when it is no link. A link may name a file that does not exist yet.
// Empty when the links go round.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
    ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return {};  // changed meanwhile
    link.resize(static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : DirectoryOf(path) + link;
  }
  return {};
}

// Root may write any file: one without a single write bit still counts as read-only.
bool IsWritable(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

WriteStatus AtomicFileWriter::Open(const std::string& target, bool overwriteReadOnly) {
  Abort();
  m_error = 0;
  const auto cannot = [this](int error) {
    NoteError(error);
    return WriteStatus::kCannotCreate;
  };
  m_target = FollowLinks(target);
  if (m_target.empty()) return cannot(ELOOP);
  if (m_target.back() == '/') return cannot(EISDIR);
  m_exists = ::stat(m_target.c_str(), &m_old) == 0;
  if (!m_exists && errno != ENOENT) return cannot(errno);
  if (m_exists && !S_ISREG(m_old.st_mode)) return cannot(S_ISDIR(m_old.st_mode) ? EISDIR : 0);
  const bool writable = m_exists && IsWritable(m_target, m_old);
  if (m_exists && !writable && !overwriteReadOnly) return WriteStatus::kReadOnly;

  const std::string dir = DirectoryOf(m_target);
  m_base = m_target.substr(dir.size());
  RemoveStaleTemporaries(dir, m_base);
  // The system applies the umask (or the directory's default ACL) to a new file.
  m_temp = CreateTemporary(dir, m_base, m_exists ? 0600 : 0666);
  m_tempDir = dir;
  if (!m_temp.fd) {
    if (!writable || (errno != EACCES && errno != EPERM)) return cannot(errno);
    // The new content and the copies kept for recovery wait in the user's state directory.
    m_tempDir = MadeRecoveryDirectory();
    if (m_tempDir.empty()) return cannot(errno);
    m_temp = CreateTemporary(m_tempDir, m_base, 0600);
    if (!m_temp.fd) return cannot(errno);
    m_inPlace = true;
  } else if (m_exists) {
    const bool kept = KeepOwnerAndMode();
    // Renaming would split a hard link or hand the file to another owner.
    m_inPlace = writable && (m_old.st_nlink > 1 || !kept);
  }
  m_buffer.reserve(kBufferSize);
  return WriteStatus::kOk;
}

bool AtomicFileWriter::KeepOwnerAndMode() {
  const int fd = m_temp.fd.Get();
  struct stat mine {};
  bool owned =
      ::fstat(fd, &mine) == 0 && mine.st_uid == m_old.st_uid && mine.st_gid == m_old.st_gid;
  if (!owned) owned = ::fchown(fd, m_old.st_uid, m_old.st_gid) == 0;
  mode_t mode = m_old.st_mode & 07777;
  // The group, at least; where another group would get them, its rights go.
  if (!owned && ::fchown(fd, static_cast<uid_t>(-1), m_old.st_gid) != 0) mode &= ~mode_t{02070};
  // After the owner, whose change clears the set-user and set-group bits.
  return ::fchmod(fd, mode) == 0 && owned;
}

void AtomicFileWriter::NoteError(int error) {
  if (m_error == 0) m_error = error;
}

bool AtomicFileWriter::Flush() {
  if (!m_failed && !m_buffer.empty() &&
      !WriteFull(m_temp.fd.Get(), m_buffer.data(), m_buffer.size())) {
    NoteError(errno);
    m_failed = true;
  }
  m_buffer.clear();
  return !m_failed;
}

bool AtomicFileWriter::Write(const char* data, std::size_t n) {
  if (!IsOpen() || m_failed) return false;
  m_size += n;
  if (m_buffer.size() + n > kBufferSize && !Flush()) return false;
  if (n >= kBufferSize) {
    if (!WriteFull(m_temp.fd.Get(), data, n)) {
      NoteError(errno);
      m_failed = true;
    }
    return !m_failed;
  }
  m_buffer.append(data, n);
  return true;
}

WriteResult AtomicFileWriter::Commit(bool durable) {
  WriteResult result{WriteStatus::kFailed, {}};
  if (!IsOpen()) return result;
  // Closing a duplicate reports what network file systems report only at a
  // close, while the temporary stays open and locked.
  bool written = Flush();
  if (!m_inPlace && m_exists) RestoreSpecialBits(m_temp.fd.Get(), m_old.st_mode);
  written = written && (!durable || ::fsync(m_temp.fd.Get()) == 0) &&
            ::close(::dup(m_temp.fd.Get())) == 0;
  if (!written)
    NoteError(errno);
  else if (m_inPlace)
    result = InPlaceRewrite(m_temp, m_size, m_tempDir, durable, m_buffer).Run(m_target);
  else if (Replace())
    result.status = WriteStatus::kOk;
  else
    NoteError(errno);
  Abort();
  if (result.status != WriteStatus::kOk) {
    NoteError(result.error);
    result.error = m_error;
  }
  return result;
}

bool AtomicFileWriter::Replace() {
  if (!NameTemporary(m_temp, m_tempDir, TemporaryPrefix(m_base)) ||
      ::rename(m_temp.path.c_str(), m_target.c_str()) != 0)
    return false;
  m_temp.path.clear();
  return true;
}

void AtomicFileWriter::Abort() {
  if (!m_temp.path.empty()) ::unlink(m_temp.path.c_str());
  m_temp = {};
  m_buffer.clear();
  m_inPlace = false;
  m_size = 0;
  m_failed = false;
}

bool WriteFileAtomically(const std::string& target, std::string_view content) {
  AtomicFileWriter w;
  return w.Open(target) == WriteStatus::kOk && w.Write(content) && w.Commit();
}

}  // namespace pellora
