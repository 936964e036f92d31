#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "document/line_list.h"
#include "simd/line_split.h"

namespace pellora {

// Turns a text-mode byte stream into document lines: CR LF reads as LF, a
// line is read in pieces of at most kReadPieceBytes bytes, tabs expand (tab
// size 1 or more) and other control bytes become blanks, the line feed a
// trailing blank. An expansion that outgrows kMaxLineBytes continues on the
// next line, so no byte is lost. Writes straight into the list's arena.
class TextLoader {
 public:
  TextLoader(CLStringList& lines, int tabSize);
  // The split points into this loader's own ends.
  TextLoader(const TextLoader&) = delete;
  TextLoader& operator=(const TextLoader&) = delete;

  // Takes in[0..n) and sets *consumed; a CR at the very end of a block that is
  // not the last one is left for the next block, which tells whether LF follows.
  // False when memory ran out.
  bool Feed(const char* in, std::size_t n, bool atEnd, std::size_t* consumed);
  // Ends a last line that has no line feed.
  bool Finish();
  // Whether the first line ended with CR LF; false when it had no line end.
  bool FirstLineCrLf() const { return m_split.firstEnd == 2; }

 private:
  bool BeginLine();
  bool EndLine();
  bool EndPiece();
  bool Put(char c);
  bool PutRun(const char* p, std::size_t k);
  bool PutBlanks(std::size_t k);
  bool ControlByte(char c);
  std::size_t TabBlanks() const;
  // The vectorised path for the bulk of a block; returns where it stopped.
  std::size_t FastFeed(const char* in, std::size_t i, std::size_t n);

  CLStringList& m_lines;
  int m_tab;
  bool m_fast;          // the vectorised path can serve this tab size
  bool m_open = false;  // a line is being built
  // The line being built, shared with the vectorised path: dst, room, out,
  // and the current piece's input bytes (raw) and tab column (col).
  simd::LineSplit m_split;
  std::array<std::uint32_t, 256> m_ends;  // lines the fast path ends before they are committed
};

}  // namespace pellora
