/*
 * Works as a stack whose Record also trims the oldest end.
 */
#include "search/file_history.h"

#include <utility>

namespace pellora {

void FileHistory::Record(std::string file, LineIndex line) {
  m_entries.push_back({std::move(file), line});
  // With 63 held, the push makes 64 and the oldest goes, leaving 63.
  if (m_entries.size() >= kCap) m_entries.pop_front();
}

std::optional<CHistory> FileHistory::TakeNewest() {
  if (m_entries.empty()) return std::nullopt;
  CHistory entry = std::move(m_entries.back());
  m_entries.pop_back();
  return entry;
}

}  // namespace pellora
