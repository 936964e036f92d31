#pragma once

#include <algorithm>

#include "document/file_buf.h"

namespace pellora {

// The viewer's selection of whole lines: from the anchor, where it began, to
// the end, which moves; both included, whichever way it was made. It always
// exists; active says whether the user made it. The keys and the mouse do
// not hold the ends inside the document: what uses the range checks it.
struct LineSelection {
  bool active = false;
  LineIndex anchor = 0;
  LineIndex end = 0;
  LineIndex prevEnd = 0;  // end at the drag's previous step

  LineIndex Lo() const { return std::min(anchor, end); }
  LineIndex Hi() const { return std::max(anchor, end); }

  // None made: both ends on the first line.
  void Clear() {
    active = false;
    anchor = end = 0;
  }
  // The one line given, made by the user.
  void SelectLine(LineIndex line) {
    active = true;
    anchor = end = line;
  }
  // From the first selected line down to last.
  void ExtendToLast(LineIndex last) {
    anchor = Lo();
    end = last;
    active = true;
  }
  // From the first line down to the last selected; false, changing nothing,
  // when the anchor is not below the first line.
  bool ExtendToFirst() {
    if (anchor <= 0) return false;
    end = Hi();
    anchor = 0;
    active = true;
    return true;
  }
};

}  // namespace pellora
