#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace pellora {

// Writes a file under a temporary name in the target's directory and renames
// it over the target only on Commit, so a failed write never damages the file
// that was there. Dropping the writer without Commit removes the temporary.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() { Abort(); }

  // False when the temporary cannot be created (no such directory, no right to
  // write there, or the target is a directory).
  bool Open(const std::string& target);
  // Buffered; a failure is remembered and reported by Commit.
  bool Write(const char* data, std::size_t n);
  bool Write(std::string_view s) { return Write(s.data(), s.size()); }
  // With durable, the data reaches the disk before the rename, so a power
  // failure leaves the old file or the new one. Without it a crash of the
  // program still never leaves a partial file, but the system may lose the
  // new one if it goes down right after: for output that can be made again.
  bool Commit(bool durable = true);
  void Abort();
  bool IsOpen() const { return static_cast<bool>(m_fd); }

 private:
  bool Flush();

  UniqueFd m_fd;
  std::string m_target;
  std::string m_temp;
  std::string m_buffer;
  bool m_failed = false;
};

// Writes a whole file atomically.
bool WriteFileAtomically(const std::string& target, std::string_view content);

}  // namespace pellora
