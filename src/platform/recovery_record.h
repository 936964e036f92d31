#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/file_io.h"

namespace pellora {

// What a rewrite in place leaves for recovery: the file rewritten, and the
// copies of its old content and of its new one, which are both complete
// before the file is touched.
struct RecoveryFiles {
  std::string target;
  FileIdentity id;
  mode_t mode = 0;
  std::string oldCopy;  // empty when the old content could not be read
  std::string newCopy;
};

// Where the records of rewrites in place live, and the copies whose file's
// directory cannot hold them: $XDG_STATE_HOME/pellora, by default
// ~/.local/state/pellora. Empty when neither variable is set.
std::string RecoveryDirectory();
// The same, made when missing; empty when it cannot be.
std::string MadeRecoveryDirectory();

// The names "recovery-" and a suffix in RecoveryDirectory(): one per rewrite.
bool IsRecordName(const std::string& name);

// The record of one rewrite in place. It exists, locked, from before the
// copies get their names until they are removed again, so a rewrite killed
// at any point is found at the next start, and a running one is left alone.
class RecoveryRecord {
 public:
  RecoveryRecord() = default;
  RecoveryRecord(const RecoveryRecord&) = delete;
  RecoveryRecord& operator=(const RecoveryRecord&) = delete;

  // Reserves a record of a fresh suffix, which the copies' names share.
  bool Create();
  const std::string& Suffix() const { return m_suffix; }
  // Writes what the copies will be; with durable, it reaches the disk first.
  bool Write(const RecoveryFiles& files, bool durable);
  // Removes the copies, then the record: the rewrite is over.
  void Remove(const RecoveryFiles& files);
  // Keeps the record and the copies for the next start.
  void Keep();

 private:
  UniqueFd m_fd;
  std::string m_path;
  std::string m_suffix;
};

// Reads a record; none when it is incomplete (its writer was killed while
// writing it) or no record.
std::optional<RecoveryFiles> ReadRecoveryRecord(int fd);

}  // namespace pellora
