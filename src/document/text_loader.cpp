#include "document/text_loader.h"

#include <algorithm>
#include <cstring>

#include "document/file_buf.h"
#include "document/special_bytes.h"

namespace pellora {

bool TextLoader::BeginLine() {
  m_dst = m_lines.ReserveTail(kMaxLineBytes);
  m_out = 0;
  m_open = m_dst != nullptr;
  return m_open;
}

bool TextLoader::EndLine() {
  bool ok = !m_open || m_out == 0 || static_cast<bool>(m_lines.CommitTail(m_out));
  m_open = false;
  return ok;
}

bool TextLoader::EndPiece() {
  m_pieceRaw = 0;
  m_pieceCol = 0;
  return EndLine();
}

bool TextLoader::Put(char c) {
  if (m_out == kMaxLineBytes && !(EndLine() && BeginLine())) return false;
  m_dst[m_out++] = c;
  return true;
}

bool TextLoader::PutRun(const char* p, std::size_t k) {
  while (k > 0) {
    if (m_out == kMaxLineBytes && !(EndLine() && BeginLine())) return false;
    std::size_t take = std::min(k, kMaxLineBytes - m_out);
    std::memcpy(m_dst + m_out, p, take);
    m_out += take;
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

bool TextLoader::ControlByte(char c) {
  ++m_pieceRaw;
  if (c == '\n') return Put(m_tab >= 1 ? ' ' : '\n') && EndPiece();
  std::size_t k = 1;
  bool ok;
  if (m_tab < 1) {
    ok = Put(c);
  } else if (c == '\t') {
    std::size_t tab = static_cast<std::size_t>(m_tab);
    k = (m_pieceCol / tab + 1) * tab - m_pieceCol;
    ok = PutBlanks(k);
  } else {
    ok = Put(' ');
  }
  m_pieceCol += k;
  return ok && (m_pieceRaw < kReadPieceBytes || EndPiece());
}

bool TextLoader::Feed(const char* in, std::size_t n, bool atEnd, std::size_t* consumed) {
  std::size_t i = 0;
  bool ok = true;
  while (ok && i < n) {
    if (!m_open && !BeginLine()) return false;
    std::size_t limit = std::min(n, i + (kReadPieceBytes - m_pieceRaw));
    std::size_t j = FindControlByte(in, i, limit);
    if (j > i) {
      ok = PutRun(in + i, j - i);
      m_pieceRaw += j - i;
      m_pieceCol += j - i;
      i = j;
      if (m_pieceRaw == kReadPieceBytes) {
        ok = ok && EndPiece();
        continue;
      }
      if (i == n) break;
    }
    char c = in[i];
    if (c == '\r') {
      if (i + 1 == n && !atEnd) break;
      if (i + 1 < n && in[i + 1] == '\n') {
        ++i;
        c = '\n';
        if (m_firstEnd == 0) m_firstEnd = 2;
      }
    }
    if (c == '\n' && m_firstEnd == 0) m_firstEnd = 1;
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
