#include <algorithm>

#include "document/file_buf.h"
#include "document/memory_budget.h"
#include "match/match.h"

namespace pellora {

void CFileBuf::YieldEveryRecords() {
  if (!m_bMultitask || ++m_lRecordsSinceYield % kLinesPerYield != 0) return;
  UpdateCount();  // a paint meanwhile reads the lines as they are now
  Yield();
  // and may leave the cursor on a line the loop removes next.
  ResetCursor();
}

POSITION CFileBuf::FindRecord(const MatchOptions& match, POSITION* pos, int column, bool wanted) {
  if (!*pos) return {};
  POSITION r;
  bool matched;
  do {
    r = *pos;
    *pos = m_lines.Next(r);
    matched = MatchAtColumn(m_lines.GetAt(r), match, column);
    YieldEveryRecords();
  } while (matched != wanted && *pos);
  return matched == wanted ? r : POSITION{};
}

// Every line made longer takes new bytes: a change the memory cannot hold
// is refused before a line changes.
bool CFileBuf::SetRecordLength(int n) {
  if (!m_bIsText || m_lines.GetCount() == 0 || n < 0) return false;
  // The dialog accepts 4096, one more than a line holds.
  std::size_t length = std::min(static_cast<std::size_t>(n), kMaxLineBytes);
  std::size_t growing = 0;
  for (POSITION p = m_lines.GetHeadPosition(); p; p = m_lines.Next(p))
    growing += m_lines.GetAt(p).size() < length;
  if (m_lines.RegionBytesFor(growing, length) > LineAllowance(m_memoryLimit)) {
    m_services.prompts->Tell(std::string(kNoMemoryMessage));
    return false;
  }
  std::string record;
  for (POSITION p = m_lines.GetHeadPosition(); p; p = m_lines.Next(p)) {
    YieldEveryRecords();
    std::string_view line = m_lines.GetAt(p);
    if (line.size() == length) continue;
    record.assign(line.substr(0, length));
    record.resize(length, ' ');
    if (!m_lines.SetAt(p, record)) {
      m_services.prompts->Tell(std::string(kNoMemoryMessage));
      return false;
    }
    m_bModified = true;
  }
  return true;
}

bool CFileBuf::DeleteRecords(const FindDeleteRequest& request) {
  POSITION pos = m_lines.GetHeadPosition();
  if (!pos) return false;
  auto next = [&] {
    return FindRecord(request.match, &pos, request.column, request.deleteMatches);
  };
  for (POSITION r = next(); r; r = next()) RemoveLine(&r);
  UpdateCount();
  ResetCursor();
  return true;
}

bool CFileBuf::ReplaceInRecords(const ColumnReplaceRequest& request, LineIndex* changed) {
  const bool everyLine = request.match.text.empty();
  LineIndex count = 0;
  POSITION pos = m_lines.GetHeadPosition();
  POSITION r = pos;
  if (!r || request.startCol < 1) return false;
  auto next = [&] { return FindRecord(request.match, &pos, request.column, true); };
  if (!everyLine) r = next();
  while (r) {
    if (ReplaceColumns(request.with, 0, request.startCol, request.endCol, r)) ++count;
    if (everyLine) YieldEveryRecords();
    r = everyLine ? m_lines.Next(r) : next();
  }
  UpdateCount();
  ResetCursor();
  if (changed) *changed = count;
  return true;
}

}  // namespace pellora
