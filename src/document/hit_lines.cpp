#include "document/hit_lines.h"

#include "platform/file_io.h"
#include "simd/count_byte.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;
// The kernel copies into a misaligned buffer several times slower.
constexpr std::size_t kReadAlign = 64;
// Kept bytes up to this many are moved to align the next read.
constexpr std::size_t kMoveAtMost = 4096;

}  // namespace

std::size_t CountLineFeeds(const char* p, std::size_t n) {
  return simd::CountByte(p, n, '\n');
}

// The buffer holds the file's bytes [base, base + len); the current line,
// numbered lineNo, begins at lineStart, and the hit search goes on at from.
struct HitLineReader::Walk {
  int fd = -1;
  std::size_t start = 0;    // where the bytes begin in m_buffer
  std::int64_t length = 0;  // of the file when the reading began
  std::int64_t base = 0;
  std::size_t len = 0;
  bool eof = false;
  bool failed = false;  // a read went wrong
  std::int64_t lineNo = 1;
  std::size_t lineStart = 0;
  // The current line holds no LF before this: a long line is looked over once.
  std::size_t lineSeen = 0;
  std::size_t from = 0;
  HitFinder::Mode mode = HitFinder::Mode::kNever;
};

char* HitLineReader::Data(const Walk& walk) {
  return m_buffer.data() + walk.start;
}

const char* HitLineReader::Data(const Walk& walk) const {
  return m_buffer.data() + walk.start;
}

HitLineReader::HitLineReader(std::string_view text, bool matchCase, std::size_t chunkBytes)
    : m_hits(text, matchCase), m_chunk(std::max<std::size_t>(chunkBytes, 1)) {}

bool HitLineReader::Read(int fd, bool wholeWord, std::vector<HitLine>* lines,
                         const std::atomic<bool>* stop, std::int64_t maxBytes,
                         std::size_t maxLines) {
  lines->clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  Walk walk;
  walk.fd = fd;
  walk.length =
      std::min(static_cast<std::int64_t>(st.st_size), std::max<std::int64_t>(maxBytes, 0));
  walk.mode = m_hits.ModeFor(wholeWord);
  if (walk.mode == HitFinder::Mode::kNever) return true;
  if (!Fill(walk)) return false;
  std::size_t drainAt = kDrainEvery;
  for (;;) {
    if (lines->size() >= maxLines) return true;
    if (m_drain && lines->size() >= drainAt) {
      if (!m_drain(lines)) return true;
      drainAt = lines->size() + kDrainEvery;
    }
    const char* buf = Data(walk);
    std::size_t h = m_hits.First(buf, walk.len, walk.from, walk.base == 0, walk.eof, walk.mode);
    // An empty text begins no line behind the last line end.
    if (h != npos && walk.eof && h == walk.len && h > 0 && buf[h - 1] == '\n') h = npos;
    if (h == npos) {
      if (walk.eof) return true;
      Trim(walk);
      if (!Fill(walk)) break;
    } else if (!TakeLine(walk, h, lines)) {
      if (walk.failed) break;
      return true;
    }
    if (stop && stop->load(std::memory_order_relaxed)) return true;
  }
  lines->clear();
  return false;
}

bool HitLineReader::Fill(Walk& walk) {
  const std::int64_t read = walk.base + static_cast<std::int64_t>(walk.len);
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(m_chunk), std::max<std::int64_t>(walk.length - read, 0)));
  if (want == 0) {
    walk.eof = true;
    return true;
  }
  if (m_buffer.size() < kReadAlign + walk.len + want)
    m_buffer.resize(std::max(kReadAlign + walk.len + want, m_buffer.size() * 2));
  Align(walk);
  const std::int64_t got = ReadOnceAt(walk.fd, Data(walk) + walk.len, want, read);
  if (got < 0) {
    walk.failed = true;
    return false;
  }
  walk.len += static_cast<std::size_t>(got);
  // A file that shrank ends where its data does.
  walk.eof = got == 0 || read + got >= walk.length;
  return true;
}

void HitLineReader::Align(Walk& walk) {
  if (walk.len > kMoveAtMost) return;
  const std::uintptr_t origin = reinterpret_cast<std::uintptr_t>(m_buffer.data());
  const std::size_t start = (kReadAlign - (origin + walk.len) % kReadAlign) % kReadAlign;
  if (start == walk.start) return;
  std::memmove(m_buffer.data() + start, Data(walk), walk.len);
  walk.start = start;
}

void HitLineReader::AdvanceLine(Walk& walk, std::size_t at) const {
  const std::size_t seen = walk.lineSeen;
  if (at <= seen) return;
  walk.lineSeen = at;
  const char* start = Data(walk) + seen;
  const void* last = ::memrchr(start, '\n', at - seen);
  if (!last) return;
  const std::size_t lf = static_cast<const char*>(last) - Data(walk);
  walk.lineNo += static_cast<std::int64_t>(CountLineFeeds(start, lf + 1 - seen));
  walk.lineStart = lf + 1;
}

void HitLineReader::Trim(Walk& walk) {
  // A start with its whole reach in the buffer has been decided.
  const std::size_t reach = m_hits.Reach();
  walk.from = std::max(walk.from, walk.len > reach ? walk.len - reach : 0);
  AdvanceLine(walk, walk.from);
  // The byte before the line stays: a word boundary at from is read there.
  const std::size_t drop = walk.lineStart > 0 ? walk.lineStart - 1 : 0;
  if (drop == 0) return;
  std::memmove(Data(walk), Data(walk) + drop, walk.len - drop);
  walk.base += static_cast<std::int64_t>(drop);
  walk.len -= drop;
  walk.lineStart -= drop;
  walk.lineSeen -= drop;
  walk.from -= drop;
}

bool HitLineReader::TakeLine(Walk& walk, std::size_t h, std::vector<HitLine>* lines) {
  AdvanceLine(walk, h);
  std::size_t scanned = h;
  auto findLf = [&] {
    return scanned < walk.len ? std::memchr(Data(walk) + scanned, '\n', walk.len - scanned)
                              : nullptr;
  };
  const void* lf = nullptr;
  while (!(lf = findLf()) && !walk.eof) {
    scanned = walk.len;
    if (!Fill(walk)) return false;
  }
  const char* buf = Data(walk);
  if (walk.len == 0) {
    lines->push_back({walk.lineNo, 1, {}});
    return false;
  }
  const std::size_t end = lf ? static_cast<const char*>(lf) - buf : walk.len;
  // A CR is part of a CR LF line end; one that no LF follows is text.
  const std::size_t textEnd = lf && end > walk.lineStart && buf[end - 1] == '\r' ? end - 1 : end;
  lines->push_back({walk.lineNo, static_cast<std::int64_t>(h - walk.lineStart) + 1,
                    std::string(buf + walk.lineStart, textEnd - walk.lineStart)});
  if (!lf) return false;
  walk.lineNo += 1;
  walk.lineStart = walk.lineSeen = walk.from = end + 1;
  return true;
}

std::vector<HitLine> ReadHitLines(const std::string& path, const MatchOptions& match,
                                  std::size_t maxLines, std::size_t maxBytes) {
  const UniqueFd fd = OpenRegularFile(path);
  std::vector<HitLine> lines;
  if (!fd || maxLines == 0) return lines;
  HitLineReader reader(match.text, match.matchCase);
  if (!reader.Read(fd.Get(), match.wholeWord, &lines, nullptr, static_cast<std::int64_t>(maxBytes),
                   maxLines))
    return {};
  return lines;
}

}  // namespace pellora
