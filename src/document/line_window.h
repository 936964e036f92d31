#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/line_list.h"

namespace pellora {

class RegexLineTest;

// Lines joined with a line feed between them, for a pattern that may match
// across line ends; the pieces of a long line are joined as they stand.
// A window holds whole lines up to kBytes (one more line at most), so a
// match is read with at least kBytes / 2 of the text that follows its start.
class LineWindow {
 public:
  static constexpr std::size_t kBytes = std::size_t{1} << 20;

  struct Line {
    POSITION pos;
    std::size_t begin = 0;  // of its text in the window
    std::size_t size = 0;   // without its line end
  };

  // The lines from p on, each read as test reads a line.
  void Fill(const CLStringList& lines, POSITION p, const RegexLineTest& test);
  const std::string& Text() const { return m_text; }
  const std::vector<Line>& Lines() const { return m_lines; }
  // The document's last line is in the window.
  bool AtEnd() const { return m_atEnd; }
  // The line an offset lies in; one on a line feed is the line's before it.
  std::size_t LineAt(std::size_t offset) const;

 private:
  std::string m_text;
  std::vector<Line> m_lines;
  bool m_atEnd = false;
};

}  // namespace pellora
