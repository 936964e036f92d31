/*
 * Replaces a file's content while the file itself stays. Run keeps a fixed order: open the target,
 * copy its old content aside, record the names the copies will get, give them those names, and
 * only then overwrite. Rewrite rolls back from the old copy when the overwrite stops midway.
 * Settle clears away the copies and the record on success and on a failure that leaves the file
 * whole; causes travel in errno between the steps.
 */
#include "platform/in_place_rewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pellora {
namespace {

// The record must name the files wherever the next start runs.
std::string Absolute(const std::string& path) {
  if (path.starts_with('/')) return path;
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return path;
  std::string absolute = JoinPath(cwd, path);
  std::free(cwd);
  return absolute;
}

}  // namespace

Overwrite RewriteFrom(int from, int to, std::uint64_t size, mode_t mode, bool durable,
                      std::string& buffer) {
  const Overwrite done = OverwriteFrom(from, to, size, buffer);
  if (done != Overwrite::kDone) return done;
  // After the last write, which could clear the bits again, and before the sync, so that it covers
  // the mode too.
  RestoreSpecialBits(to, mode);
  return !durable || ::fsync(to) == 0 ? Overwrite::kDone : Overwrite::kPartly;
}

WriteResult InPlaceRewrite::Failed(int error) {
  // error came by value, so the cleanup's own calls cannot change the cause reported.
  Settle();
  return {WriteStatus::kFailed, {}, error};
}

WriteResult InPlaceRewrite::Run(const std::string& target) {
  if (!OpenTarget(target)) return Failed(errno);
  if (!S_ISREG(m_st.st_mode)) return Failed(0);
  m_files.target = Absolute(target);
  m_files.id = {m_st.st_dev, m_st.st_ino};
  m_files.mode = m_st.st_mode & 07777;
  m_base = target.substr(target.rfind('/') + 1);
  // Without a recovery directory the rewrite still keeps both copies until it ends.
  m_recorded = m_record.Create();
  WriteStep();
  if (!KeepOldContent()) return Failed(errno);
  WriteStep();
  const std::string suffix = m_recorded ? m_record.Suffix() : TemporarySuffix();
  if (m_readable)
    m_files.oldCopy = Absolute(JoinPath(m_copiesDir, OriginalPrefix(m_base) + suffix));
  m_files.newCopy = Absolute(JoinPath(m_copiesDir, RecoveryPrefix(m_base) + suffix));
  // Written before the names exist: a kill in between leaves a record of missing files, not named
  // copies that no record mentions.
  if (m_recorded && !m_record.Write(m_files, m_durable)) return Failed(errno);
  WriteStep();
  if (!NameCopies()) return Failed(errno);
  WriteStep();
  return Rewrite();
}

bool InPlaceRewrite::OpenTarget(const std::string& target) {
  // Links were followed already, so O_NOFOLLOW refuses one that has taken the target's place
  // since.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  m_target.Reset(::open(target.c_str(), O_RDWR | kFlags));
  m_readable = static_cast<bool>(m_target);
  // A file the user may write but not read: its old content cannot be kept.
  if (!m_target && errno == EACCES) m_target.Reset(::open(target.c_str(), O_WRONLY | kFlags));
  return m_target && ::fstat(m_target.Get(), &m_st) == 0;
}

bool InPlaceRewrite::KeepOldContent() {
  if (!m_readable) return true;
  m_old = CreateTemporary(m_copiesDir, m_base, 0600);
  if (!m_old.fd) return false;
  const auto size = static_cast<std::uint64_t>(m_st.st_size);
  if (OverwriteFrom(m_target.Get(), m_old.fd.Get(), size, m_buffer) != Overwrite::kDone) {
    // A file that ends before its stated size makes the copy fail without a system error; EIO
    // keeps the result from reporting 0.
    if (errno == 0) errno = EIO;
    return false;
  }
  return !m_durable || ::fsync(m_old.fd.Get()) == 0;
}

bool InPlaceRewrite::NameCopies() {
  if (m_readable && !(m_namedOld = NameTemporaryAs(m_old, m_files.oldCopy))) return false;
  if (!(m_namedNew = NameTemporaryAs(m_fresh, m_files.newCopy))) return false;
  if (m_durable) SyncDirectoryOf(m_files.newCopy);
  return true;
}

WriteResult InPlaceRewrite::Rewrite() {
  const int fd = m_target.Get();
  switch (RewriteFrom(m_fresh.fd.Get(), fd, m_size, m_files.mode, m_durable, m_buffer)) {
    case Overwrite::kDone:
      WriteStep();
      Settle();
      return {};
    case Overwrite::kUntouched:
      return Failed(errno);
    case Overwrite::kPartly:
      break;
  }
  // Saved first, since the rollback below makes calls that can change errno.
  const int error = errno;
  const auto oldSize = static_cast<std::uint64_t>(m_st.st_size);
  if (m_readable && RewriteFrom(m_old.fd.Get(), fd, oldSize, m_files.mode, m_durable, m_buffer) ==
                        Overwrite::kDone)
    return Failed(error);
  // Neither content is whole in the file: both stay, and the next start offers them.
  m_record.Keep();
  m_fresh.path.clear();
  return {WriteStatus::kPartlyWritten, m_files.newCopy, error, m_files.oldCopy};
}

void InPlaceRewrite::Settle() {
  // Only names this rewrite made go: a clash left another file's name alone.
  RecoveryFiles named;
  if (m_namedOld) named.oldCopy = m_files.oldCopy;
  if (m_namedNew) {
    named.newCopy = m_files.newCopy;
    m_fresh.path.clear();
  }
  m_record.Remove(named);
  // An old copy that never got its recovery name is still under its temporary one; an empty path
  // means there is no name to unlink.
  if (!m_namedOld && !m_old.path.empty()) ::unlink(m_old.path.c_str());
}

}  // namespace pellora
