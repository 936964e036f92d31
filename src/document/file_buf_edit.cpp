#include <algorithm>

#include "document/file_buf.h"
#include "platform/bulk_memory.h"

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

std::optional<std::string> CFileBuf::CopyLines(LineIndex first, LineIndex last) {
  if (first < 0 || m_lines.GetCount() < last) return std::nullopt;
  std::size_t total = 0;
  POSITION p = m_lines.FindIndex(first);
  for (LineIndex i = first; i <= last; ++i) {
    if (!p) return std::nullopt;
    total += m_lines.GetNext(p).size() + 2;
  }
  if (total == 0 || total >= AvailableMemory()) return std::nullopt;
  std::string block;
  block.reserve(total + 1);
  p = m_lines.FindIndex(first);
  for (LineIndex i = first; i <= last && p; ++i) {
    block.append(m_lines.GetNext(p));
    block.append("\r\n");
  }
  block.push_back('\0');
  return block;
}

bool CFileBuf::PasteLines(LineIndex after) {
  IClipboardStore* clipboard = m_services.clipboard;
  if (!clipboard || !clipboard->HasText()) return false;
  std::optional<std::string> block = clipboard->GetText();
  if (!block) return false;
  POSITION p = m_lines.FindIndex(after);
  m_lCurLine = after;
  m_posCur = p;
  // A line counts once its CR is seen: text behind the last CR is not pasted.
  std::string_view text(*block);
  std::string collected;
  bool ok = true;
  for (std::size_t i = 0; ok && i < text.size() && text[i] != '\0'; ++i) {
    if (text[i] == '\n') continue;
    if (text[i] != '\r') {
      collected.push_back(text[i]);
      continue;
    }
    p = InsertExpanded(p, collected);
    ok = static_cast<bool>(p);
    m_bModified = m_bModified || ok;
    collected.clear();
  }
  UpdateCount();
  return ok;
}

bool CFileBuf::ReplaceColumns(std::string_view, std::string_view with, LineIndex line, int start,
                              int end, bool, bool, POSITION pos) {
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

}  // namespace pellora
