/*
 * Copies lines into one buffer, with a newline between them unless a line continues on the next,
 * and maps an offset there back to its line.
 */
#include "document/line_window.h"

#include <algorithm>

#include "document/file_buf.h"
#include "document/regex_line_test.h"

namespace pellora {

void LineWindow::Fill(const CLStringList& lines, POSITION p, const RegexLineTest& test) {
  m_text.clear();
  m_lines.clear();
  m_atEnd = false;
  while (p) {
    const std::string_view line = lines.GetAt(p);
    const bool piece = ContinuesOnNext(line);
    const std::string_view body = piece ? line : test.Body(line);
    m_lines.push_back({p, m_text.size(), body.size()});
    m_text.append(body);
    p = lines.Next(p);
    if (!p) break;
    if (!piece) m_text += '\n';
    // Tested after a whole line, so the text can exceed kBytes.
    if (m_text.size() >= kBytes) return;
  }
  m_atEnd = true;
}

std::size_t LineWindow::LineAt(std::size_t offset) const {
  auto after = std::upper_bound(m_lines.begin(), m_lines.end(), offset,
                                [](std::size_t at, const Line& l) { return at < l.begin; });
  return static_cast<std::size_t>(after - m_lines.begin()) - 1;
}

}  // namespace pellora
