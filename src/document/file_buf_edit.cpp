#include <algorithm>
#include <cstring>
#include <utility>

#include "document/file_buf.h"
#include "document/find_next_search.h"
#include "document/memory_budget.h"
#include "match/match.h"

namespace pellora {
bool CFileBuf::RemoveLine(POSITION* pos) {
  if (!*pos) return false;
  POSITION next = m_lines.Next(*pos);
  m_lines.RemoveAt(*pos);
  *pos = next;
  m_bModified = true;
  return true;
}

bool CFileBuf::DeleteLines(LineIndex first, LineIndex last) {
  if (first < 0 || m_lLineCount < last) return false;
  POSITION p = m_lines.FindIndex(first);
  for (LineIndex i = first; i <= last && p; ++i) RemoveLine(&p);
  UpdateCount();
  ResetCursor();
  return true;
}

std::optional<std::string> CFileBuf::CopyLines(LineIndex first, LineIndex last) const {
  if (first < 0 || m_lines.GetCount() < last) return std::nullopt;
  std::size_t total = 0;
  POSITION p = m_lines.FindIndex(first);
  for (LineIndex i = first; i <= last; ++i) {
    if (!p) return std::nullopt;
    total += m_lines.GetNext(p).size() + 2;
  }
  if (total == 0 || total >= LineAllowance(m_memoryLimit)) return std::nullopt;
  std::string block;
  block.resize(total + 1);
  char* out = block.data();
  p = m_lines.FindIndex(first);
  for (LineIndex i = first; i <= last && p; ++i) {
    std::string_view line = m_lines.GetNext(p);
    // An empty line has no bytes to point at.
    if (!line.empty()) std::memcpy(out, line.data(), line.size());
    out += line.size();
    *out++ = '\r';
    *out++ = '\n';
  }
  *out = '\0';
  return block;
}

// A line counts once its CR is seen: text behind the last CR is not pasted,
// and line feeds are dropped wherever they stand. The lines go in whole or
// not at all: when memory runs out, those inserted so far are taken out again.
bool CFileBuf::PasteLines(LineIndex after) {
  IClipboardStore* clipboard = m_services.clipboard;
  if (!clipboard || !clipboard->HasText()) return false;
  std::optional<std::string> block = clipboard->GetText();
  if (!block) return false;
  POSITION p = m_lines.FindIndex(after);
  m_lCurLine = after;
  m_posCur = p;
  // Where the new lines begin: behind p, or behind the old last line.
  const POSITION anchor = p ? p : m_lines.GetTailPosition();
  const std::int64_t countBefore = m_lines.GetCount();

  MemoryBudget budget(LineAllowance(m_memoryLimit));
  m_lines.SetBudget(&budget);
  std::string_view text(*block);
  text = text.substr(0, text.find('\0'));
  const std::size_t size = text.size();
  std::string collected;
  bool ok = true;
  int shown = 0;
  for (LineIndex n = 1; ok; ++n) {
    std::size_t cr = text.find('\r');
    if (cr == std::string_view::npos) break;
    std::string_view piece = text.substr(0, cr);
    text.remove_prefix(cr + 1);
    if (!piece.empty() && piece.front() == '\n') piece.remove_prefix(1);  // the LF of CR LF
    if (piece.find('\n') != std::string_view::npos) {
      collected.clear();
      for (char c : piece)
        if (c != '\n') collected.push_back(c);
      piece = collected;
    }
    p = InsertExpanded(p, piece);
    ok = static_cast<bool>(p);
    if (n % kLinesPerYield == 0) {
      if (m_bMultitask) Yield();
      int percent = std::max(1, static_cast<int>((size - text.size()) * 100 / size));
      if (percent != shown) {
        shown = percent;
        Meter(percent);
      }
    }
  }
  m_lines.SetBudget(nullptr);
  if (!ok) {
    POSITION q = anchor ? m_lines.Next(anchor) : m_lines.GetHeadPosition();
    for (std::int64_t k = m_lines.GetCount() - countBefore; k > 0 && q; --k) {
      POSITION next = m_lines.Next(q);
      m_lines.RemoveAt(q);
      q = next;
    }
  }
  if (shown != 0) Meter(0);
  m_bModified = m_bModified || (ok && m_lines.GetCount() != countBefore);
  UpdateCount();
  // Events handled meanwhile may have moved the cursor across the new lines.
  ResetCursor();
  return ok;
}

bool CFileBuf::ReplaceColumns(std::string_view with, LineIndex line, int start, int end,
                              POSITION pos) {
  POSITION p = pos ? pos : GetLinePosition(line);
  if (!p) return false;
  std::string_view old = m_lines.GetAt(p);
  std::size_t from = static_cast<std::size_t>(std::max(start, 1) - 1);
  std::size_t to = static_cast<std::size_t>(std::max(end, 0));
  if (old.size() < to) return false;
  std::string replaced;
  replaced.reserve(old.size() + with.size());
  replaced.append(old.substr(0, std::min(from, old.size())));
  replaced.append(with);
  replaced.append(old.substr(to));
  // A line never outgrows the document's line length: refuse rather than cut.
  if (replaced.size() > kMaxLineBytes) return false;
  if (!m_lines.SetAt(p, replaced)) return false;
  m_bModified = true;
  return true;
}

ReplaceOutcome CFileBuf::ReplaceHit(LineIndex line, int column, std::size_t length,
                                    std::string_view with) {
  POSITION p = GetLinePosition(line);
  if (!p || column < 0) return ReplaceOutcome::kFailed;
  const std::string_view old = m_lines.GetAt(p);
  const std::size_t from = static_cast<std::size_t>(column);
  if (from > old.size()) return ReplaceOutcome::kFailed;
  const std::size_t here = std::min(length, old.size() - from);
  const std::size_t spill = length - here;
  const POSITION next = spill ? m_lines.Next(p) : POSITION{};
  if (spill && (!next || m_lines.GetAt(next).size() < spill)) return ReplaceOutcome::kFailed;
  if (old.size() - here + with.size() > kMaxLineBytes) return ReplaceOutcome::kTooLong;
  const int start = column + 1;
  const int end = column + static_cast<int>(here);
  if (!ReplaceColumns(with, line, start, end, p)) return ReplaceOutcome::kFailed;
  // Shorter in place, which needs no memory and so cannot fail.
  if (spill) m_lines.SetAt(next, m_lines.GetAt(next).substr(spill));
  return ReplaceOutcome::kReplaced;
}

ReplaceOutcome CFileBuf::ReplaceMatch(const MatchOptions& match, LineIndex line, int column,
                                      std::string_view repl) {
  POSITION p = GetLinePosition(line);
  if (!p || column < 0) return ReplaceOutcome::kFailed;
  // A letter folded to one of another length (U+212A for k) makes the bytes
  // a literal hit covers differ from the text's.
  if (!match.IsRegex())
    return ReplaceHit(line, column,
                      LiteralLengthAt(m_lines.GetAt(p), static_cast<std::size_t>(column), match),
                      repl);
  std::string with;
  FindNextSearch::Extent extent;
  const ReplaceOutcome expanded =
      SearchFor(match).ExpandAt(p, static_cast<std::size_t>(column), repl, &with, &extent);
  if (expanded != ReplaceOutcome::kReplaced) return expanded;
  // A match from a piece of a long line into the next piece is replaced as
  // one line's bytes, as without Across Lines: joined, the two would outgrow a line.
  if (extent.lastLine == 0 || (extent.lastLine == 1 && ContinuesOnNext(m_lines.GetAt(p))))
    return ReplaceHit(line, column, extent.length, with);
  return ReplaceAcross(p, static_cast<std::size_t>(column), extent.lastLine, extent.lastColumn,
                       with);
}

// The line of a match's start and the lines it runs over become one: the
// first's bytes before the match, the replacement, and the last's after it
// (its line end with them).
ReplaceOutcome CFileBuf::ReplaceAcross(POSITION p, std::size_t column, std::size_t lastLine,
                                       std::size_t lastColumn, std::string_view with) {
  POSITION last = p;
  for (std::size_t k = 0; k < lastLine && last; ++k) last = m_lines.Next(last);
  if (!last) return ReplaceOutcome::kFailed;
  const std::string_view first = m_lines.GetAt(p);
  const std::string_view tail = m_lines.GetAt(last).substr(lastColumn);
  if (column + with.size() + tail.size() > kMaxLineBytes) return ReplaceOutcome::kTooLong;
  std::string joined(first.substr(0, column));
  joined.append(with).append(tail);
  if (!m_lines.SetAt(p, joined)) return ReplaceOutcome::kFailed;
  for (POSITION q = m_lines.Next(p); lastLine-- > 0;)
    m_lines.RemoveAt(std::exchange(q, m_lines.Next(q)));
  UpdateCount();
  ResetCursor();
  m_bModified = true;
  return ReplaceOutcome::kReplaced;
}

}  // namespace pellora
