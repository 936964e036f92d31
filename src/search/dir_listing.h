#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace pellora {

// What the walk makes of a directory entry.
enum class EntryKind : std::uint8_t {
  kOrdinary,   // a regular file, or a symbolic link to one
  kDirectory,  // a real directory: links to directories are never entered
  kOther,      // FIFOs, sockets, devices, dangling links: never opened
};

// One directory read whole with getdents64 into a buffer that is kept from
// one directory to the next, so a walk allocates nothing per directory once
// its buffers have grown.
class DirectoryListing {
 public:
  struct Entry {
    std::string_view name;  // ends at a NUL of the buffer
    EntryKind kind;
    bool link = false;  // reached through a symbolic link
  };

  // False when the directory cannot be opened or read; Entries() is empty and
  // Error() holds the errno then. A path that names a link to a directory is
  // followed.
  bool Read(const std::string& path);
  // Lists a directory opened elsewhere, which must stay open while the
  // entries are used; the listing starts where the descriptor stands.
  bool List(int dirFd);
  // The directory listed, for openat() of its entries; valid until Close.
  int Fd() const { return m_dirFd; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Why the last Read or List failed; 0 after one that succeeded.
  int Error() const { return m_error; }
  void Close();

 private:
  Entry Classify(std::string_view name, unsigned char type) const;

  UniqueFd m_owned;  // the directory Read opened
  int m_dirFd = -1;
  std::vector<char> m_buffer;
  std::vector<Entry> m_entries;
  int m_error = 0;
};

// Opens an ordinary entry of the directory dirFd for reading: without
// following a link unless it was listed as one, so a link swapped in since
// the listing is refused; the open never waits, whatever took the name's place.
UniqueFd OpenEntry(int dirFd, const char* name, bool link);

// The ordinary, not hidden files of dir whose names fit "*" + item, in
// listing order; empty when dir cannot be read.
std::vector<std::string> ListOrdinaryFiles(const std::string& dir, std::string_view item);

}  // namespace pellora
