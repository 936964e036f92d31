/*
 * Keeps a file in the user's state directory that names a target and its old and new copies, with
 * a device, inode and mode. Create opens a fresh record and Write fills it; then Remove deletes it
 * along with the copies, or Keep leaves it on disk for ReadRecoveryRecord. Write and the reader
 * share one layout: the magic line, a line of numbers, then three paths each ended by a NUL.
 */
#include "platform/recovery_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/temp_file.h"

namespace pellora {
namespace {

constexpr char kMagic[] = "pellora-recovery 1\n";
constexpr char kRecordPrefix[] = "recovery-";
constexpr std::size_t kRecordMax = 3 * 4096 + 256;  // three paths and the numbers
constexpr int kNameTries = 100;

// Makes dir and its missing parents, private to the user.
bool MakeDirectories(const std::string& dir) {
  // For /a/b this makes /a, then /a/b; the search starts at 1 to pass over the root's slash.
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes from a plain file of that name, so the full path must prove to be a
  // directory.
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string RecoveryDirectory() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
    return std::string(state) + "/pellora";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::string(home) + "/.local/state/pellora";
  return {};
}

std::string MadeRecoveryDirectory() {
  std::string dir = RecoveryDirectory();
  if (dir.empty()) errno = ENOENT;
  return !dir.empty() && MakeDirectories(dir) ? dir : std::string();
}

bool IsRecordName(const std::string& name) {
  return name.size() == std::strlen(kRecordPrefix) + TemporarySuffix().size() &&
         name.starts_with(kRecordPrefix);
}

bool RecoveryRecord::Create() {
  const std::string dir = MadeRecoveryDirectory();
  if (dir.empty()) return false;
  // O_EXCL refuses a name already in use, and only that failure is worth another suffix.
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string suffix = TemporarySuffix();
    std::string path = dir + "/" + kRecordPrefix + suffix;
    m_fd.Reset(::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (m_fd) {
      ::flock(m_fd.Get(), LOCK_EX | LOCK_NB);
      m_path = std::move(path);
      m_suffix = std::move(suffix);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool RecoveryRecord::Write(const RecoveryFiles& files, bool durable) {
  std::string text = kMagic;
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%" PRIuMAX " %" PRIuMAX " %o\n",
                static_cast<std::uintmax_t>(files.id.device),
                static_cast<std::uintmax_t>(files.id.inode), static_cast<unsigned>(files.mode));
  text.append(numbers);
  // A path may hold a newline but no NUL, so a NUL ends each one; an empty oldCopy still takes its
  // place as a lone NUL.
  for (const std::string* path : {&files.target, &files.oldCopy, &files.newCopy})
    text.append(*path).push_back('\0');
  if (!WriteFull(m_fd.Get(), text.data(), text.size())) return false;
  if (!durable) return true;
  if (::fsync(m_fd.Get()) != 0) return false;
  SyncDirectoryOf(m_path);
  return true;
}

void RecoveryRecord::Remove(const RecoveryFiles& files) {
  // The copies go first: if this is cut short between the steps, the record still names what is
  // left.
  for (const std::string* copy : {&files.oldCopy, &files.newCopy})
    if (!copy->empty()) ::unlink(copy->c_str());
  if (!m_path.empty()) ::unlink(m_path.c_str());
  Keep();
}

void RecoveryRecord::Keep() {
  m_fd.Reset();
  // With the path empty, a later Remove does not unlink the kept record.
  m_path.clear();
}

std::optional<RecoveryFiles> ReadRecoveryRecord(int fd) {
  std::string text(kRecordMax, '\0');
  const std::int64_t got = ReadOnceAt(fd, text.data(), text.size(), 0);
  if (got <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(got));
  if (!text.starts_with(kMagic)) return std::nullopt;
  std::size_t at = std::strlen(kMagic);
  const std::size_t eol = text.find('\n', at);
  if (eol == std::string::npos) return std::nullopt;
  std::uintmax_t device = 0, inode = 0;
  unsigned mode = 0;
  if (std::sscanf(text.substr(at, eol - at).c_str(), "%" SCNuMAX " %" SCNuMAX " %o", &device,
                  &inode, &mode) != 3)
    return std::nullopt;
  RecoveryFiles files;
  files.id = {static_cast<dev_t>(device), static_cast<ino_t>(inode)};
  files.mode = static_cast<mode_t>(mode);
  at = eol + 1;
  for (std::string* path : {&files.target, &files.oldCopy, &files.newCopy}) {
    // A record cut off within its paths lacks a NUL here and is refused, rather than yielding a
    // shortened path.
    const std::size_t end = text.find('\0', at);
    if (end == std::string::npos) return std::nullopt;
    *path = text.substr(at, end - at);
    at = end + 1;
  }
  // Of the three paths only oldCopy may be empty.
  if (files.target.empty() || files.newCopy.empty()) return std::nullopt;
  return files;
}

}  // namespace pellora
