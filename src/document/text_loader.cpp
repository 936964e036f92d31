/*
 * Builds document lines straight in the list's tail from blocks of input. Feed alternates between
 * the vectorised FastFeed and a byte-wise path that takes one short run or one control byte a
 * round; both work on the same m_split, so either can go on where the other stopped. BeginLine
 * finds room, the Put methods write, and EndLine commits. Finish must follow the last Feed, or a
 * last line without a line feed stays uncommitted.
 */
#include "document/text_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "document/file_buf.h"
#include "document/special_bytes.h"
#include "simd/line_split.h"

namespace pellora {
namespace {

// Room reserved at a time: many lines share one reservation.
constexpr std::size_t kReserve = 256 * 1024;
// Slack behind the longest line for the fast path's 32-byte stores.
constexpr std::size_t kSlack = 64;
constexpr std::size_t kVector = 32;

}  // namespace

TextLoader::TextLoader(CLStringList& lines, int tabSize)
    : m_lines(lines), m_tab(tabSize), m_fast(tabSize >= 1 && tabSize <= 32) {
  m_split.tab = static_cast<std::size_t>(tabSize);
  m_split.maxLine = kMaxLineBytes;
  m_split.maxPiece = kReadPieceBytes;
  // The same bound as in BeginLine, so the split and BeginLine agree on when a reservation is used
  // up.
  m_split.keepRoom = kMaxLineBytes + kSlack;
  m_split.ends = m_ends.data();
  m_split.endRoom = m_ends.size();
}

bool TextLoader::BeginLine() {
  // Room for the longest line is made sure of before it starts, so a line never has to move to
  // another reservation halfway.
  if (m_split.room < kMaxLineBytes + kSlack) {
    m_split.dst = m_lines.ReserveTail(kReserve);
    m_split.room = m_split.dst ? kReserve : 0;
  }
  m_split.out = 0;
  m_open = m_split.dst != nullptr;
  return m_open;
}

bool TextLoader::EndLine() {
  // A line with no bytes is not committed; an empty input line still holds the byte its line feed
  // became.
  bool ok = !m_open || m_split.out == 0 || static_cast<bool>(m_lines.CommitTail(m_split.out));
  m_split.dst += m_split.out;
  m_split.room -= m_split.out;
  m_split.out = 0;
  m_open = false;
  return ok;
}

bool TextLoader::EndPiece() {
  m_split.raw = 0;
  m_split.col = 0;
  return EndLine();
}

bool TextLoader::Put(char c) {
  // EndLine rather than EndPiece: raw and col run on, so tab stops stay in step on the
  // continuation line.
  if (m_split.out == kMaxLineBytes && !(EndLine() && BeginLine())) return false;
  m_split.dst[m_split.out++] = c;
  return true;
}

bool TextLoader::PutRun(const char* p, std::size_t k) {
  while (k > 0) {
    if (m_split.out == kMaxLineBytes && !(EndLine() && BeginLine())) return false;
    std::size_t take = std::min(k, kMaxLineBytes - m_split.out);
    std::memcpy(m_split.dst + m_split.out, p, take);
    m_split.out += take;
    p += take;
    k -= take;
  }
  return true;
}

bool TextLoader::PutBlanks(std::size_t k) {
  for (; k > 0; --k)
    if (!Put(' ')) return false;
  return true;
}

std::size_t TextLoader::TabBlanks() const {
  std::size_t tab = static_cast<std::size_t>(m_tab);
  // With tab size 8, column 10 gives (1 + 1) * 8 - 10 = 6 blanks, and column 8 gives a full 8.
  return (m_split.col / tab + 1) * tab - m_split.col;
}

bool TextLoader::ControlByte(char c) {
  ++m_split.raw;
  if (c == '\n') return Put(m_tab >= 1 ? ' ' : '\n') && EndPiece();
  std::size_t k = 1;
  bool ok;
  if (m_tab < 1) {
    ok = Put(c);
  } else if (c == '\t') {
    k = TabBlanks();
    ok = PutBlanks(k);
  } else {
    ok = Put(' ');
  }
  m_split.col += k;
  return ok && (m_split.raw < kReadPieceBytes || EndPiece());
}

// Returns n + 1 when memory runs out, a value no real position can have.
std::size_t TextLoader::FastFeed(const char* in, std::size_t i, std::size_t n) {
  if (!m_open && !BeginLine()) return n + 1;
  do {
    i = simd::SplitLines(m_split, in, i, n);
    // All in the one reservation: the split pauses before it would need another.
    for (std::size_t k = 0; k < m_split.endCount; ++k)
      if (!m_lines.CommitTail(m_split.ends[k])) return n + 1;
    if (m_split.paused && !BeginLine()) return n + 1;
  } while (m_split.paused);
  return i;
}

bool TextLoader::Feed(const char* in, std::size_t n, bool atEnd, std::size_t* consumed) {
  std::size_t i = 0;
  bool ok = true;
  while (ok && i < n) {
    if (m_fast) {
      i = FastFeed(in, i, n);
      if (i > n) return false;
      if (i == n) break;
    }
    if (!m_open && !BeginLine()) return false;
    // The run ends where the piece is full, so raw never passes kReadPieceBytes.
    std::size_t limit = std::min(n, i + (kReadPieceBytes - m_split.raw));
    std::size_t j = FindControlByte(in, i, limit);
    if (j > i) {
      // One run at most per round, so the fast path gets the next go.
      j = std::min(j, i + kVector);
      ok = PutRun(in + i, j - i);
      m_split.raw += j - i;
      m_split.col += j - i;
      i = j;
      if (m_split.raw == kReadPieceBytes) {
        ok = ok && EndPiece();
        continue;
      }
      // The run stopped at the block's end or at the cap, not at a control byte.
      if (i == n || static_cast<unsigned char>(in[i]) >= 0x20) continue;
    }
    char c = in[i];
    if (c == '\r') {
      // With "ab" and a CR, 2 bytes are consumed and the CR must come again at the head of the
      // next block.
      if (i + 1 == n && !atEnd) break;
      if (i + 1 < n && in[i + 1] == '\n') {
        ++i;
        c = '\n';
        // firstEnd is 0 until a line end is seen, then 1 for LF or 2 for CR LF, and later line
        // ends leave it alone.
        if (m_split.firstEnd == 0) m_split.firstEnd = 2;
      }
    }
    if (c == '\n' && m_split.firstEnd == 0) m_split.firstEnd = 1;
    ++i;
    ok = ControlByte(c);
  }
  *consumed = i;
  return ok;
}

bool TextLoader::Finish() {
  return EndLine();
}

}  // namespace pellora
