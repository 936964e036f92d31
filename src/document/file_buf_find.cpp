#include <algorithm>
#include <vector>

#include "document/file_buf.h"
#include "document/finder.h"
#include "document/match.h"

namespace pellora {
namespace {

// Lines whose bytes lie back to back in memory are searched as one span.
constexpr std::size_t kSpanBytes = 1 << 20;
constexpr std::size_t kSpanLines = 1 << 14;

struct SpanLine {
  POSITION pos;
  std::size_t end;  // offset just behind the line within the span
};

}  // namespace

// The line-by-line find, with the prefix located by the vectorised finder over
// spans of lines and the exact hit test run only on lines that hold it.
class FindNextSearch {
 public:
  FindNextSearch(CFileBuf& doc, std::string_view text, bool matchCase, bool wholeWord)
      : m_lines(doc.Lines()),
        m_pattern(PreparePattern(text, matchCase)),
        m_map(ByteMap::Make(false, !matchCase)),
        m_finder(m_pattern.prefix, m_map),
        m_wholeWord(wholeWord) {}

  // From the line at p (index *line) on; on a hit sets *line and *column.
  bool Run(POSITION p, LineIndex* line, int* column) {
    LineIndex index = *line;
    while (p) {
      const char* base = CollectSpan(p);
      std::size_t hitLine = 0;
      std::size_t hit = SearchSpan(base, &hitLine);
      if (hit != std::string_view::npos) {
        *line = index + static_cast<LineIndex>(hitLine);
        *column = static_cast<int>(hit);
        return true;
      }
      index += static_cast<LineIndex>(m_span.size());
      p = m_lines.Next(m_span.back().pos);
    }
    *line = index - 1;
    return false;
  }

 private:
  const char* CollectSpan(POSITION p) {
    m_span.clear();
    std::string_view first = m_lines.GetAt(p);
    const char* base = first.data();
    std::size_t end = first.size();
    m_span.push_back({p, end});
    for (POSITION q = m_lines.Next(p); q && m_span.size() < kSpanLines && end < kSpanBytes;
         q = m_lines.Next(q)) {
      std::string_view s = m_lines.GetAt(q);
      if (s.data() != base + end && !s.empty()) break;
      end += s.size();
      m_span.push_back({q, end});
    }
    return base;
  }

  // The offset of the hit in its line, npos when no line of the span is a hit.
  std::size_t SearchSpan(const char* base, std::size_t* hitLine) {
    std::size_t begin = 0;
    if (m_pattern.prefix.empty()) {
      // Every line holds the empty prefix: test them all.
      for (std::size_t k = 0; k < m_span.size(); begin = m_span[k++].end) {
        std::size_t hit = TestLine(std::string_view(base + begin, m_span[k].end - begin));
        if (hit != std::string_view::npos) {
          *hitLine = k;
          return hit;
        }
      }
      return std::string_view::npos;
    }
    const std::size_t n = m_span.back().end;
    std::size_t k = 0;
    for (std::size_t from = 0;;) {
      std::size_t c = m_finder.Find(base, n, from);
      if (c == std::string_view::npos) return c;
      while (m_span[k].end <= c) ++k;
      if (c + m_finder.size() > m_span[k].end) {
        from = c + 1;  // runs across a line end: an occurrence in no line
        continue;
      }
      begin = k ? m_span[k - 1].end : 0;
      std::size_t hit = TestLine(std::string_view(base + begin, m_span[k].end - begin));
      if (hit != std::string_view::npos) {
        *hitLine = k;
        return hit;
      }
      from = m_span[k].end;
    }
  }

  std::size_t TestLine(std::string_view line) {
    m_buffer.resize(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) m_buffer[i] = m_map(line[i]);
    return HitTest(m_buffer, m_pattern, m_wholeWord);
  }

  CLStringList& m_lines;
  Pattern m_pattern;
  ByteMap m_map;
  Finder m_finder;
  bool m_wholeWord;
  std::vector<SpanLine> m_span;
  std::string m_buffer;
};

bool CFileBuf::FindNext(std::string_view text, bool matchCase, LineIndex* line, int* column,
                        bool wholeWord) {
  if (!m_bIsText) return FindNextJoined(text, matchCase, line, column, wholeWord);
  POSITION p = GetLinePosition(*line);
  if (!p) return false;
  FindNextSearch search(*this, text, matchCase, wholeWord);
  return search.Run(p, line, column);
}

bool CFileBuf::FindNextJoined(std::string_view text, bool matchCase, LineIndex* line, int* column,
                              bool wholeWord) {
  if (m_lLineCount == 0) return false;
  POSITION p = GetLinePosition(*line);
  if (!p) return false;
  Pattern pattern = PreparePattern(text, matchCase);
  ByteMap map = ByteMap::Make(false, !matchCase);
  std::string window(m_lines.GetNext(p));
  std::size_t firstLength = window.size();
  while (p) {
    window.resize(firstLength);
    window.append(m_lines.GetNext(p));
    ++*line;
    std::string folded(window);
    for (char& c : folded) c = map(c);
    std::size_t c = HitTest(folded, pattern, wholeWord);
    if (c != std::string::npos) {
      // The hit belongs to the line where it begins.
      if (c >= firstLength) {
        *column = static_cast<int>(c - firstLength);
      } else {
        *column = static_cast<int>(c);
        --*line;
      }
      return true;
    }
    window.erase(0, firstLength);
    firstLength = window.size();
  }
  return false;
}

}  // namespace pellora
