#include <algorithm>

#include "document/file_buf.h"
#include "document/memory_budget.h"
#include "document/record_test.h"
#include "match/match.h"

namespace pellora {

void CFileBuf::YieldEveryRecords() {
  // The counter is not reset here, so it runs on from one command into the next.
  if (!m_bMultitask || ++m_lRecordsSinceYield % kLinesPerYield != 0) return;
  UpdateCount();  // a paint meanwhile reads the lines as they are now
  Yield();
  // and may leave the cursor on a line the loop removes next.
  ResetCursor();
}

POSITION CFileBuf::FindRecord(const MatchOptions& match, POSITION* pos, int column, bool wanted) {
  RecordTest test(match, column, LineEnd());
  RecordWalk walk;
  return test.Error() ? POSITION{} : NextRecord(test, pos, wanted, &walk);
}

POSITION CFileBuf::NextRecord(RecordTest& test, POSITION* pos, bool wanted, RecordWalk* walk) {
  if (!*pos) return {};
  POSITION r;
  bool matched;
  do {
    r = *pos;
    *pos = m_lines.Next(r);
    ++walk->examined;
    const MatchResult::Status status = test.Test(m_lines.GetAt(r));
    if (status == MatchResult::Status::kTooComplex) {
      walk->tooComplex = true;
      return {};
    }
    matched = status == MatchResult::Status::kFound;
    YieldEveryRecords();
  } while (matched != wanted && *pos);
  return matched == wanted ? r : POSITION{};
}

// A pattern refused, or one the matcher gave up on (the records before it
// stay as the operation left them), is told.
bool CFileBuf::RecordFault(const RecordTest& test, const RecordWalk& walk) {
  if (test.Error()) {
    m_services.prompts->Tell(DescribePatternError(*test.Error()));
  } else if (walk.tooComplex) {
    m_services.prompts->Tell("The pattern is too complex for record " +
                             std::to_string(walk.examined) +
                             ": it and the records after it are left as they were.");
  }
  return test.Error() || walk.tooComplex;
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
  RecordTest test(request.match, request.column, LineEnd());
  RecordWalk walk;
  if (RecordFault(test, walk)) return false;
  auto next = [&] { return NextRecord(test, &pos, request.deleteMatches, &walk); };
  for (POSITION r = next(); r; r = next()) {
    RemoveLine(&r);
    --walk.examined;  // counted as the records now stand
  }
  UpdateCount();
  ResetCursor();
  RecordFault(test, walk);
  return true;
}

bool CFileBuf::ReplaceInRecords(const ColumnReplaceRequest& request, LineIndex* changed) {
  const bool everyLine = request.match.text.empty();
  LineIndex count = 0;
  POSITION pos = m_lines.GetHeadPosition();
  POSITION r = pos;
  if (!r || request.startCol < 1) return false;
  RecordTest test(request.match, request.column, LineEnd());
  RecordWalk walk;
  if (!everyLine && RecordFault(test, walk)) return false;
  auto next = [&] { return NextRecord(test, &pos, true, &walk); };
  if (!everyLine) r = next();
  while (r) {
    if (ReplaceColumns(request.with, 0, request.startCol, request.endCol, r)) ++count;
    if (everyLine) YieldEveryRecords();
    r = everyLine ? m_lines.Next(r) : next();
  }
  UpdateCount();
  ResetCursor();
  if (changed) *changed = count;
  RecordFault(test, walk);
  return true;
}

}  // namespace pellora
