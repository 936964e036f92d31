#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/temp_file.h"

namespace pellora {

enum class WriteStatus {
  kOk,
  kReadOnly,       // an existing file that is read-only, and overwriting it was not asked for
  kCannotCreate,   // no such directory, no right to write, or the target is no regular file
  kFailed,         // the new content could not be written; the target is as it was
  kPartlyWritten,  // rewriting in place stopped midway; the whole new content is kept in recovery
};

struct WriteResult {
  WriteStatus status = WriteStatus::kOk;
  std::string recovery{};  // with kPartlyWritten: the file that holds the complete new content
  int error = 0;           // the errno of the failure; 0 for a target that is no regular file
  std::string original{};  // with kPartlyWritten: the file that holds the old content, if any
  explicit operator bool() const { return status == WriteStatus::kOk; }
};

// Writes a file so that a failure never leaves it damaged, and so that it
// stays the same file to the user: owner, group and mode are kept, a symbolic
// link is written through to the file it names (made when missing).
//
// The content goes to a temporary in the target's directory, unnamed where
// the file system allows, so a killed writer leaves nothing behind; Commit
// renames it over the target. Where a rename would make another file of it
// (other hard links, an owner that cannot be given back) or the directory
// cannot be written but the file can, Commit rewrites the file in place from
// the complete temporary, with copies of the old and the new content kept
// for recovery meanwhile (see InPlaceRewrite). Dropping the writer without
// Commit removes the temporary.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() { Abort(); }

  // A read-only target is refused unless overwriteReadOnly says the user agreed.
  WriteStatus Open(const std::string& target, bool overwriteReadOnly = false);
  // Buffered; a failure is remembered and reported by Commit.
  bool Write(const char* data, std::size_t n);
  bool Write(std::string_view s) { return Write(s.data(), s.size()); }
  // With durable, the data reaches the disk before the rename, so a power
  // failure leaves the old file or the new one. Without it a crash of the
  // program still never leaves a partial file, but the system may lose the
  // new one if it goes down right after: for output that can be made again.
  WriteResult Commit(bool durable = true);
  void Abort();
  bool IsOpen() const { return static_cast<bool>(m_temp.fd); }
  // Whether Open found a file to replace.
  bool Replaces() const { return m_exists; }
  // The errno of the failure that Open or Commit reported last; 0 when it had none.
  int Error() const { return m_error; }

 private:
  bool Flush();
  // False when the temporary cannot take the target's owner, group and mode.
  bool KeepOwnerAndMode();
  bool Replace();
  // Keeps the first failure's errno for the result.
  void NoteError(int error);

  TempFile m_temp;
  std::string m_target;   // the file written, links followed
  std::string m_tempDir;  // where the temporary lives
  std::string m_base;     // the target's name without its directory
  struct stat m_old {};   // the target as it was, when it existed
  bool m_exists = false;
  bool m_inPlace = false;
  std::string m_buffer;
  std::uint64_t m_size = 0;
  bool m_failed = false;
  int m_error = 0;
};

// Writes a whole file; false when it could not (a read-only file among the causes).
bool WriteFileAtomically(const std::string& target, std::string_view content);

}  // namespace pellora
