#include "document/scanner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/file_io.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kReadGrain = 4096;
constexpr std::size_t kReadAlign = 64;

}  // namespace

FileScanner::FileScanner(std::string_view text, bool matchCase, std::size_t chunkBytes)
    : m_pattern(PreparePattern(text, matchCase)),
      m_map(ByteMap::Make(true, !matchCase)),
      m_finder(m_pattern.prefix, m_map),
      m_suffix(m_pattern.suffix, m_map),
      m_chunk(std::max<std::size_t>(chunkBytes, 1)),
      m_read(ReadOnce) {
  std::size_t reach = m_pattern.hasGap ? static_cast<std::size_t>(m_pattern.gap) : 0;
  m_carry = m_pattern.prefix.size() + reach + m_pattern.suffix.size() + 1;
}

bool FileScanner::ScanFile(const std::string& path, bool wholeWord, IYieldPump* pump) {
  std::int64_t length = -1;
  UniqueFd fd = OpenRegularFile(path, &length);
  if (!fd) return false;
  return Scan(fd.Get(), length, wholeWord, pump);
}

bool FileScanner::ScanFd(int fd, bool wholeWord, IYieldPump* pump) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Scan(fd, -1, wholeWord, pump);
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  std::int64_t length = st.st_size - std::min<off_t>(std::max<off_t>(at, 0), st.st_size);
  return Scan(fd, length, wholeWord, pump);
}

bool FileScanner::ScanOpenFile(int fd, bool wholeWord, const std::atomic<bool>* stop,
                               IYieldPump* pump) {
  // The name may have been re-aimed at a device or a FIFO since it was listed.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return Scan(fd, static_cast<std::int64_t>(st.st_size), wholeWord, pump, stop);
}

FileScanner::Mode FileScanner::ModeFor(bool wholeWord) const {
  const std::string& prefix = m_pattern.prefix;
  if (wholeWord) {
    bool never = prefix.empty() || prefix.find(' ') != npos || m_finder.Never();
    return never ? Mode::kNever : Mode::kWholeWord;
  }
  if (m_pattern.hasGap && !prefix.empty())
    return m_finder.Never() || m_suffix.Never() ? Mode::kNever : Mode::kGap;
  return Lead().Never() ? Mode::kNever : Mode::kPlain;
}

std::size_t FileScanner::ReadSize(std::int64_t length) const {
  if (length < 0 || static_cast<std::uint64_t>(length) >= m_chunk) return m_chunk;
  // One byte more than the file holds, so that a file read in one piece
  // needs a single read.
  std::size_t wanted = static_cast<std::size_t>(length) + 1;
  return std::min(m_chunk, (wanted + kReadGrain - 1) / kReadGrain * kReadGrain);
}

std::int64_t FileScanner::ReadChunk(int fd, char* area, std::size_t readSize, std::int64_t length,
                                    std::int64_t* total, bool* atEnd) const {
  if (length < 0) {
    // A stream's short read need not be its end: only a read of nothing is.
    std::int64_t got = ReadFull(fd, area, readSize);
    *atEnd = got >= 0 && static_cast<std::size_t>(got) < readSize;
    return got;
  }
  std::int64_t got = m_read(fd, area, readSize);
  if (got < 0) return got;
  *total += got;
  // Knowing the length saves the read of nothing that would end a small
  // file, and keeps a file that grows without end from being read forever.
  *atEnd = got == 0 || *total >= length;
  return got;
}

bool FileScanner::Scan(int fd, std::int64_t length, bool wholeWord, IYieldPump* pump,
                       const std::atomic<bool>* stop) {
  const Mode mode = ModeFor(wholeWord);
  if (mode == Mode::kNever) return false;
  const std::size_t readSize = ReadSize(length);
  if (length > static_cast<std::int64_t>(m_chunk)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  char* const area = ReadArea(readSize);
  std::size_t kept = 0;
  std::int64_t total = 0;
  bool atStart = true;
  for (;;) {
    bool atEnd = false;
    std::int64_t got = ReadChunk(fd, area, readSize, length, &total, &atEnd);
    // A read error counts as no hit: every hit so far has already returned.
    if (got < 0) return false;
    const std::size_t n = kept + static_cast<std::size_t>(got);
    const char* window = area - kept;
    if (Examine(window, n, atStart, atEnd, mode)) return true;
    if (atEnd) return false;
    // Whatever starts in the kept tail was not yet decided; it is tested again
    // with the next chunk behind it.
    std::size_t keep = std::min(n, m_carry);
    std::memmove(area - keep, window + n - keep, keep);
    atStart = atStart && keep == n;
    kept = keep;
    if (pump) pump->PumpMessages();
    if (stop && stop->load(std::memory_order_relaxed)) return false;
  }
}

char* FileScanner::ReadArea(std::size_t readSize) {
  if (m_buffer.size() < m_carry + kReadAlign + readSize)
    m_buffer.resize(m_carry + kReadAlign + readSize);
  // The kernel copies into a misaligned buffer several times slower.
  std::uintptr_t at = reinterpret_cast<std::uintptr_t>(m_buffer.data() + m_carry);
  at = (at + kReadAlign - 1) & ~std::uintptr_t{kReadAlign - 1};
  return m_buffer.data() + (at - reinterpret_cast<std::uintptr_t>(m_buffer.data()));
}

bool FileScanner::Examine(const char* buf, std::size_t n, bool atStart, bool atEnd,
                          Mode mode) const {
  return HitFrom(buf, n, 0, atStart, atEnd, mode) != npos;
}

std::size_t FileScanner::FindHit(const char* buf, std::size_t n, std::size_t from, bool wholeWord,
                                 bool atEnd) const {
  if (from >= n) return npos;
  return HitFrom(buf, n, from, true, atEnd, ModeFor(wholeWord));
}

std::size_t FileScanner::HitFrom(const char* buf, std::size_t n, std::size_t from, bool atStart,
                                 bool atEnd, Mode mode) const {
  switch (mode) {
    case Mode::kPlain:
      return Lead().Find(buf, n, from);
    case Mode::kGap:
      return GapHit(buf, n, from);
    case Mode::kWholeWord:
      return WholeWordHit(buf, n, from, atStart, atEnd);
    case Mode::kNever:
      break;
  }
  return npos;
}

// Walks prefix and suffix occurrences in step, so that whichever is rarer in
// the file sets the pace: a prefix whose first suffix lies out of reach fails,
// and so does every prefix that reaches no further.
std::size_t FileScanner::GapHit(const char* buf, std::size_t n, std::size_t from) const {
  const std::size_t m = m_finder.size();
  const std::size_t reach = m + static_cast<std::size_t>(m_pattern.gap);
  for (std::size_t p = m_finder.Find(buf, n, from); p != npos;) {
    std::size_t q = m_suffix.Find(buf, n, p + m);
    if (q == npos) return npos;
    if (q <= p + reach) return p;
    p = m_finder.Find(buf, n, std::max(p + 1, q - reach));
  }
  return npos;
}

std::size_t FileScanner::WholeWordHit(const char* buf, std::size_t n, std::size_t from,
                                      bool atStart, bool atEnd) const {
  const std::size_t m = m_finder.size();
  for (std::size_t i = m_finder.Find(buf, n, from); i != npos; i = m_finder.Find(buf, n, i + 1)) {
    bool left = i > 0 ? m_map(buf[i - 1]) == ' ' : atStart;
    bool right = i + m < n ? m_map(buf[i + m]) == ' ' : atEnd;
    if (left && right) return i;
  }
  return npos;
}

}  // namespace pellora
