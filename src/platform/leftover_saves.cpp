/*
 * Finds rewrites in place that never ended and lets the caller finish or undo them. The scan locks
 * each record without waiting and keeps it only if the copies it names are still there; that lock
 * goes with its descriptor. Settling therefore locks the record again, writes one copy over the
 * target and only then deletes the copies, the record last.
 */
#include "platform/leftover_saves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/in_place_rewrite.h"

namespace pellora {
namespace {

// O_NONBLOCK keeps an open from waiting on a FIFO before the type check can reject it.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

bool Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RemoveCopies(const RecoveryFiles& files) {
  for (const std::string* copy : {&files.oldCopy, &files.newCopy})
    if (Exists(*copy)) ::unlink(copy->c_str());
}

// A record of this user's that no running writer holds.
UniqueFd LockRecord(int dirFd, const char* name) {
  UniqueFd fd(::openat(dirFd, name, O_RDWR | kOpenFlags));
  struct stat st {};
  if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
    return {};
  // The lock lasts as long as this descriptor, so the caller must keep it open while working on
  // the record.
  return fd;
}

bool SameFile(const RecoveryFiles& files) {
  FileIdentity now{};
  return GetFileIdentity(files.target, &now) && now == files.id;
}

// The copy of way written into the file, which must still be the one recorded.
bool WriteBack(const RecoveryFiles& files, const std::string& copy) {
  UniqueFd from(::open(copy.c_str(), O_RDONLY | kOpenFlags));
  UniqueFd to(::open(files.target.c_str(), O_WRONLY | kOpenFlags));
  struct stat source {};
  FileIdentity id{};
  if (!from || !to || ::fstat(from.Get(), &source) != 0 || !GetFileIdentity(to.Get(), &id))
    return false;
  // The identity comes from the open descriptor, so the file checked is the one written, even if
  // its name moves meanwhile.
  if (id != files.id || !S_ISREG(source.st_mode)) {
    errno = ESTALE;
    return false;
  }
  std::string buffer;
  const auto size = static_cast<std::uint64_t>(source.st_size);
  return RewriteFrom(from.Get(), to.Get(), size, files.mode, true, buffer) == Overwrite::kDone;
}

}  // namespace

std::vector<LeftoverSave> FindLeftoverSaves() {
  std::vector<LeftoverSave> found;
  const std::string dir = RecoveryDirectory();
  DIR* listing = dir.empty() ? nullptr : ::opendir(dir.c_str());
  if (!listing) return found;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsRecordName(entry->d_name)) continue;
    UniqueFd fd = LockRecord(::dirfd(listing), entry->d_name);
    if (!fd) continue;
    std::optional<RecoveryFiles> files = ReadRecoveryRecord(fd.Get());
    // The copies are named only once the record is whole, and removed before it.
    const bool pending =
        files && Exists(files->newCopy) && (files->oldCopy.empty() || Exists(files->oldCopy));
    // A record with an empty oldCopy can be pending too, but it can only be finished: kRestore
    // gives ENOENT.
    if (!pending) {
      if (files) RemoveCopies(*files);
      ::unlinkat(::dirfd(listing), entry->d_name, 0);
      continue;
    }
    LeftoverSave save{dir + "/" + entry->d_name, *files, !SameFile(*files)};
    found.push_back(std::move(save));
  }
  ::closedir(listing);
  return found;
}

bool SettleLeftoverSave(const LeftoverSave& save, SettleWay way) {
  const std::string& copy = way == SettleWay::kFinish ? save.files.newCopy : save.files.oldCopy;
  if (copy.empty()) {
    errno = ENOENT;
    return false;
  }
  UniqueFd record = LockRecord(AT_FDCWD, save.record.c_str());
  if (!record) {
    if (errno == EWOULDBLOCK) errno = EBUSY;
    return false;
  }
  if (!WriteBack(save.files, copy)) return false;
  // A crash between these removals leaves a record with a copy missing, which the next scan clears
  // away; with the record gone first, nothing would name the copies.
  RemoveCopies(save.files);
  ::unlink(save.record.c_str());
  return true;
}

void ForgetLeftoverSave(const LeftoverSave& save) {
  ::unlink(save.record.c_str());
}

}  // namespace pellora
