#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "document/file_buf.h"

namespace pellora {

// A file the user left, with the top line at which it was left.
struct CHistory {
  std::string m_szFile;
  LineIndex m_lLine = 0;

  bool operator==(const CHistory&) const = default;
};

// The files left behind, oldest first, newest last; lives only while the
// program runs.
class FileHistory {
 public:
  // An addition that brings the list to this many drops the oldest entry.
  static constexpr std::size_t kCap = 64;

  // Records the file being left; the same file twice is recorded twice.
  void Record(std::string file, LineIndex line);

  // Removes and returns the newest entry; empty when there is none.
  std::optional<CHistory> TakeNewest();
  // Puts an entry taken with TakeNewest back when its file was not shown.
  void PutBack(CHistory entry) { m_entries.push_back(std::move(entry)); }

  bool empty() const { return m_entries.empty(); }
  const std::deque<CHistory>& Entries() const { return m_entries; }

 private:
  std::deque<CHistory> m_entries;
};

}  // namespace pellora
