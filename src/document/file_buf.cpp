/*
 * Gives access to a document's lines by index and puts new lines into its list. Reads go through a
 * cursor, an index and its list position kept together, so that nearby lines are reached by a
 * short walk. The insert helpers change the list alone; the line count and the cursor are left to
 * their caller.
 */
#include "document/file_buf.h"

#include <algorithm>

#include "document/find_next_search.h"

namespace pellora {
namespace {
// A cursor walk longer than this goes through the list's index instead.
constexpr LineIndex kCursorWalk = 4096;
}  // namespace

CFileBuf::CFileBuf(const Services& services) : m_services(services), m_pMeter(services.meter) {}

CFileBuf::~CFileBuf() = default;

std::size_t CFileBuf::ExpandTabs(std::string_view src, std::string& dst, int tab) {
  dst.clear();
  std::size_t tabSize = static_cast<std::size_t>(std::max(tab, 1));
  for (char ch : src) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The column is the output's length so far: with tab 8, "ab" then a tab gives (2 / 8 + 1) * 8
    // - 2 = 6 blanks. At a stop, a tab gives a full 8.
    if (c == '\t')
      dst.append((dst.size() / tabSize + 1) * tabSize - dst.size(), ' ');
    else
      dst.push_back(c < 0x20 ? ' ' : ch);
  }
  return dst.size();
}

POSITION CFileBuf::GetLinePosition(LineIndex index) const {
  // An index out of range gives null and leaves the cursor where it was.
  if (index < 0 || index > m_lLineCount - 1) return {};
  if (!m_posCur) {
    m_lCurLine = 0;
    m_posCur = m_lines.GetHeadPosition();
    if (!m_posCur) return {};
  }
  if (index == 0) {
    m_posCur = m_lines.GetHeadPosition();
  } else if (m_lLineCount - index == 1) {
    m_posCur = m_lines.GetTailPosition();
  } else if (index >= m_lCurLine && index - m_lCurLine <= kCursorWalk) {
    for (LineIndex i = m_lCurLine; i < index; ++i) m_posCur = m_lines.Next(m_posCur);
  } else if (index < m_lCurLine && m_lCurLine - index <= kCursorWalk) {
    for (LineIndex i = m_lCurLine; i > index; --i) m_posCur = m_lines.Prev(m_posCur);
  } else {
    m_posCur = m_lines.FindIndex(index);
  }
  m_lCurLine = index;
  return m_posCur;
}

bool CFileBuf::GetLines(LineIndex first, int n, std::vector<std::string>& out) const {
  out.clear();
  LineIndex last = m_lLineCount - 1;
  LineIndex count = n;
  if (first > last) first = last;
  if (first + count > last) count = m_lLineCount - first - 1;
  if (first < 0) first = 0;
  POSITION p = GetLinePosition(first);
  if (!p) return false;
  if (count < 0) return true;
  for (LineIndex i = 0; i <= count && p; ++i) out.emplace_back(m_lines.GetNext(p));
  return true;
}

POSITION CFileBuf::InsertSplit(POSITION after, std::string_view line) {
  POSITION last = after;
  // Runs at least once, so an empty line is still inserted. A line of 5000 bytes becomes pieces of
  // 4095 and 905.
  do {
    std::string_view piece = line.substr(0, kMaxLineBytes);
    line.remove_prefix(piece.size());
    POSITION p = m_lines.InsertAfter(last, piece);
    if (!p) return {};
    last = p;
  } while (!line.empty());
  return last;
}

POSITION CFileBuf::InsertExpanded(POSITION after, std::string_view raw) {
  bool plain = std::none_of(raw.begin(), raw.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  // Tabs are expanded before the split, so that stops count from the start of the whole line and
  // the length limit applies to the expanded text.
  if (m_nTabSize < 1 || plain) return InsertSplit(after, raw);
  std::string expanded;
  ExpandTabs(raw, expanded, m_nTabSize);
  return InsertSplit(after, expanded);
}

}  // namespace pellora
