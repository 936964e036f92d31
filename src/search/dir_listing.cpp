/*
 * Reads a directory's raw records and turns them into classified entries. Read opens a path and
 * hands the descriptor to List, which can also be given one opened elsewhere. List gathers all the
 * records first, then has Classify give each name that is not hidden its kind, with a stat only
 * where the record's type does not settle it. The entries point into the buffer, so they last only
 * until the next Read, List or Close.
 */
#include "search/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "search/name_pattern.h"

namespace pellora {
namespace {

constexpr std::size_t kReadBlock = 32 * 1024;

// The fixed head of a getdents64 record; the name follows it.
struct RecordHead {
  ino64_t ino;
  off64_t off;
  unsigned short reclen;
  unsigned char type;
};
// The name starts right after type, at 8 + 8 + 2 + 1 = 19. sizeof(RecordHead) would not do, as it
// includes padding at the end.
constexpr std::size_t kNameOffset = offsetof(RecordHead, type) + 1;

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kOrdinary;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

}  // namespace

void DirectoryListing::Close() {
  m_owned.Reset();
  m_dirFd = -1;
  m_entries.clear();
}

bool DirectoryListing::Read(const std::string& path) {
  Close();
  m_owned.Reset(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!m_owned) {
    m_error = errno;
    return false;
  }
  return List(m_owned.Get());
}

bool DirectoryListing::List(int dirFd) {
  // Read passes the descriptor it has just stored in m_owned, which must stay open; any other one
  // replaces the earlier listing.
  if (dirFd != m_owned.Get()) Close();
  m_dirFd = dirFd;
  std::size_t used = 0;
  for (;;) {
    if (m_buffer.size() < used + kReadBlock) m_buffer.resize(used + kReadBlock);
    ssize_t got = ::getdents64(dirFd, m_buffer.data() + used, m_buffer.size() - used);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Saved first, because closing a descriptor may change errno.
      int error = errno;
      Close();
      m_error = error;
      return false;
    }
    used += static_cast<std::size_t>(got);
  }
  // Views into the buffer are taken only once it stops growing.
  for (std::size_t at = 0; at < used;) {
    RecordHead head;
    std::memcpy(&head, m_buffer.data() + at, sizeof head);
    std::string_view name(m_buffer.data() + at + kNameOffset);
    // The hidden-name test also drops "." and "..", so the walk neither loops on a directory nor
    // climbs out of it.
    if (!IsHiddenName(name)) m_entries.push_back(Classify(name, head.type));
    at += head.reclen;
  }
  m_error = 0;
  return true;
}

DirectoryListing::Entry DirectoryListing::Classify(std::string_view name,
                                                   unsigned char type) const {
  switch (type) {
    case DT_REG:
      return {name, EntryKind::kOrdinary};
    case DT_DIR:
      return {name, EntryKind::kDirectory};
    case DT_LNK:
    case DT_UNKNOWN:
      break;
    default:
      return {name, EntryKind::kOther};
  }
  // name views a NUL-terminated record, so it can be passed on as it is.
  struct stat st {};
  if (::fstatat(m_dirFd, name.data(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return {name, EntryKind::kOther};
  // Reached for DT_UNKNOWN, which some file systems report for every entry: the mode gives the
  // kind instead.
  if (!S_ISLNK(st.st_mode)) return {name, KindOfMode(st.st_mode)};
  // A link counts as an ordinary file when it leads to one; never as a directory.
  if (::fstatat(m_dirFd, name.data(), &st, 0) != 0) return {name, EntryKind::kOther, true};
  return {name, S_ISREG(st.st_mode) ? EntryKind::kOrdinary : EntryKind::kOther, true};
}

UniqueFd OpenEntry(int dirFd, const char* name, bool link) {
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open; O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (link ? 0 : O_NOFOLLOW);
  return UniqueFd(::openat(dirFd, name, flags));
}

std::vector<std::string> ListOrdinaryFiles(const std::string& dir, std::string_view item) {
  std::vector<std::string> names;
  DirectoryListing listing;
  if (!listing.Read(dir)) return names;
  NamePattern pattern(item);
  for (const DirectoryListing::Entry& entry : listing.Entries())
    if (entry.kind == EntryKind::kOrdinary && pattern.Matches(entry.name))
      names.emplace_back(entry.name);
  return names;
}

}  // namespace pellora
