/*
 * Builds document lines directly in memory reserved from the line list, so finishing a line only
 * commits its length. When tab size and processor allow, Feed lets the vector loop FastFeed go
 * first in each round, then handles one short run or control byte itself, which covers block ends,
 * full pieces and overlong lines. Both share the line and piece state, which outlives a call, so a
 * line may span several blocks; Finish commits what remains after the last one.
 */
#include "document/text_loader.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "document/file_buf.h"
#include "document/special_bytes.h"
#include "platform/cpu_features.h"

namespace pellora {
namespace {

// Room reserved at a time: many lines share one reservation.
constexpr std::size_t kReserve = 256 * 1024;
// Slack behind the longest line for the fast path's 32-byte stores.
constexpr std::size_t kSlack = 64;
constexpr std::size_t kVector = 32;

// Unsigned, because widening a negative int into the 64-bit masks would set their whole upper
// half.
__attribute__((target("avx2"), always_inline)) inline std::uint32_t Bits(__m256i x) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(x));
}

}  // namespace

// The vector path writes a tab's blanks with one 32-byte store, hence the upper bound on the tab
// size.
TextLoader::TextLoader(CLStringList& lines, int tabSize)
    : m_lines(lines), m_tab(tabSize), m_fast(tabSize >= 1 && tabSize <= 32 && CpuHasAvx2()) {}

bool TextLoader::BeginLine() {
  // Checked before a line starts, so a line can grow to kMaxLineBytes without moving. If the
  // reservation fails, the room is 0 and the next call tries again.
  if (m_room < kMaxLineBytes + kSlack) {
    m_dst = m_lines.ReserveTail(kReserve);
    m_room = m_dst ? kReserve : 0;
  }
  m_out = 0;
  m_open = m_dst != nullptr;
  return m_open;
}

bool TextLoader::EndLine() {
  // An open line without bytes commits nothing, so input that ends right after a line feed gains
  // no extra empty line.
  bool ok = !m_open || m_out == 0 || static_cast<bool>(m_lines.CommitTail(m_out));
  m_dst += m_out;
  m_room -= m_out;
  m_out = 0;
  m_open = false;
  return ok;
}

bool TextLoader::EndPiece() {
  m_pieceRaw = 0;
  m_pieceCol = 0;
  return EndLine();
}

bool TextLoader::Put(char c) {
  // A full line is committed and continued on a new one. The piece counters stay, so tab stops
  // still count from the start of the piece.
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

std::size_t TextLoader::TabBlanks() const {
  std::size_t tab = static_cast<std::size_t>(m_tab);
  // Distance to the next tab stop, at least 1: with tab size 4, column 5 gives (1 + 1) * 4 - 5 = 3
  // and column 8 gives 4.
  return (m_pieceCol / tab + 1) * tab - m_pieceCol;
}

bool TextLoader::ControlByte(char c) {
  ++m_pieceRaw;
  // With a tab size below 1 the line feed is stored unchanged, as are the other control bytes
  // further down.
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
  m_pieceCol += k;
  return ok && (m_pieceRaw < kReadPieceBytes || EndPiece());
}

__attribute__((target("avx2"))) std::size_t TextLoader::FastFeed(const char* in, std::size_t i,
                                                                 std::size_t n) {
  const __m256i top = _mm256_set1_epi8(0x1F);
  const __m256i blanks = _mm256_set1_epi8(' ');
  const std::size_t tab = static_cast<std::size_t>(m_tab);
  // Zero also for tab size 1, which then takes the division below and still gets one blank.
  const std::size_t tabMask = (tab & (tab - 1)) == 0 ? tab - 1 : 0;
  // A result of n + 1 reports failure, as no valid position exceeds n.
  if (!m_open && !BeginLine()) return n + 1;
  // Locals, since stores through the line's bytes could alias the members.
  char* dst = m_dst;
  std::size_t out = m_out, raw = m_pieceRaw, col = m_pieceCol;
  const __m256i tabs = _mm256_set1_epi8('\t');
  // Every step below copies or writes at most 32 bytes and reads one byte ahead.
  while (i + kVector + 1 <= n && raw + kVector < kReadPieceBytes &&
         out + kVector + tab < kMaxLineBytes) {
    // At raw 0 the line is empty too, so this path can write from dst on. The 128 bytes cover two
    // loads that start after up to 32 leading tabs.
    if (raw == 0 && i + 4 * kVector <= n) {
      // Most lines are short, perhaps indented by tabs, with no other control
      // byte before their line end: take such a line in one go.
      __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
      __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + kVector));
      std::uint64_t control = Bits(_mm256_cmpeq_epi8(_mm256_max_epu8(a, top), top)) |
                              std::uint64_t{Bits(_mm256_cmpeq_epi8(_mm256_max_epu8(b, top), top))}
                                  << 32;
      std::uint64_t tabBits =
          Bits(_mm256_cmpeq_epi8(a, tabs)) | std::uint64_t{Bits(_mm256_cmpeq_epi8(b, tabs))} << 32;
      // The forced top bit keeps the count at 63 or less, since a shift by 64 would be undefined.
      unsigned lead = static_cast<unsigned>(__builtin_ctzll(~tabBits | (std::uint64_t{1} << 63)));
      std::uint64_t after = control >> lead;
      if (after) {
        std::size_t end = lead + static_cast<std::size_t>(__builtin_ctzll(after));
        bool crlf = in[i + end] == '\r' && in[i + end + 1] == '\n';
        std::size_t blank = lead * tab;
        // For two tabs, "ab" and LF at tab size 4, lead is 2, end is 4 and blank is 8, so length
        // becomes 8 + 2 + 1 = 11. Deeper indents do not fit the single store of blanks and take
        // the general step.
        if ((in[i + end] == '\n' || crlf) && blank <= kVector) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), blanks);
          const char* text = in + i + lead;
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + blank),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)));
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + blank + kVector),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + kVector)));
          std::size_t length = blank + (end - lead) + 1;
          dst[length - 1] = ' ';
          if (m_firstEnd == 0) m_firstEnd = crlf ? 2 : 1;
          if (!m_lines.CommitTail(length)) return n + 1;
          i += end + (crlf ? 2 : 1);
          dst += length;
          m_room -= length;
          // Otherwise the next line simply starts at dst within the same reservation, and m_dst is
          // brought up to date after the loop.
          if (m_room < kMaxLineBytes + kSlack) {
            m_dst = dst;
            m_out = 0;
            if (!BeginLine()) return n + 1;
            dst = m_dst;
          }
          continue;
        }
      }
    }
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    // Stored before the mask is known; whatever lies beyond the first control byte is overwritten
    // by later output or never committed.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + out), v);
    unsigned mask = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(v, top), top)));
    if (!mask) {
      i += kVector;
      out += kVector;
      raw += kVector;
      col += kVector;
      continue;
    }
    std::size_t k = static_cast<std::size_t>(__builtin_ctz(mask));
    i += k;
    out += k;
    col += k;
    // The control byte counts as one input byte, and the LF of a CR LF pair adds nothing, just as
    // in Feed.
    raw += k + 1;
    char c = in[i++];
    if (c == '\r' && in[i] == '\n') {
      ++i;
      c = '\n';
      if (m_firstEnd == 0) m_firstEnd = 2;
    }
    if (c == '\n') {
      if (m_firstEnd == 0) m_firstEnd = 1;
      dst[out++] = ' ';
      if (!m_lines.CommitTail(out)) return n + 1;
      dst += out;
      m_room -= out;
      out = raw = col = 0;
      if (m_room < kMaxLineBytes + kSlack) {
        m_dst = dst;
        m_out = 0;
        if (!BeginLine()) return n + 1;
        dst = m_dst;
      }
    } else if (c == '\t') {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + out), blanks);
      // For tab size 8 and column 13 the mask gives 8 - 5 = 3, the same as the division but
      // cheaper.
      std::size_t blank = tabMask ? tab - (col & tabMask) : (col / tab + 1) * tab - col;
      out += blank;
      col += blank;
    } else {
      dst[out++] = ' ';
      ++col;
    }
  }
  m_dst = dst;
  m_out = out;
  m_pieceRaw = raw;
  m_pieceCol = col;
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
    // The search stops where the piece is full. m_pieceRaw is below kReadPieceBytes here, because
    // reaching it ends the piece at once, so each round makes progress.
    std::size_t limit = std::min(n, i + (kReadPieceBytes - m_pieceRaw));
    std::size_t j = FindControlByte(in, i, limit);
    if (j > i) {
      // One run at most per round, so the fast path gets the next go.
      j = std::min(j, i + kVector);
      ok = PutRun(in + i, j - i);
      m_pieceRaw += j - i;
      m_pieceCol += j - i;
      i = j;
      if (m_pieceRaw == kReadPieceBytes) {
        ok = ok && EndPiece();
        continue;
      }
      // The run may have been cut at 32 bytes, in which case an ordinary byte follows and must not
      // reach ControlByte.
      if (i == n || static_cast<unsigned char>(in[i]) >= 0x20) continue;
    }
    char c = in[i];
    if (c == '\r') {
      // The CR stays unconsumed, so the caller has to present it again at the front of the next
      // block.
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
