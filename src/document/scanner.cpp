#include "document/scanner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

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
    : m_hits(text, matchCase),
      m_chunk(std::max<std::size_t>(chunkBytes, 1)),
      m_carry(m_hits.Reach()),
      m_read(ReadOnce) {}

bool FileScanner::ScanFile(const std::string& path, bool wholeWord, IYieldPump* pump) {
  std::int64_t length = -1;
  UniqueFd fd = OpenRegularFile(path, &length);
  if (!fd) return false;
  return Scan({fd.Get(), -1, length}, wholeWord, pump);
}

bool FileScanner::ScanFd(int fd, bool wholeWord, IYieldPump* pump) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Scan({fd}, wholeWord, pump);
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  std::int64_t length = st.st_size - std::min<off_t>(std::max<off_t>(at, 0), st.st_size);
  return Scan({fd, -1, length}, wholeWord, pump);
}

bool FileScanner::ScanOpenFile(int fd, bool wholeWord, const std::atomic<bool>* stop,
                               IYieldPump* pump) {
  // The name may have been re-aimed at a device or a FIFO since it was listed.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ScanRegular(fd, static_cast<std::int64_t>(st.st_size), wholeWord, stop, pump);
}

bool FileScanner::ScanRegular(int fd, std::int64_t length, bool wholeWord,
                              const std::atomic<bool>* stop, IYieldPump* pump) {
  return Scan({fd, -1, length}, wholeWord, pump, stop);
}

bool FileScanner::ScanRange(int fd, const Range& range, bool wholeWord,
                            const std::atomic<bool>* stop, const std::atomic<bool>* stopToo,
                            IYieldPump* pump) {
  const Source source{fd, range.offset, std::max<std::int64_t>(range.length, 0), range.fileStart,
                      range.fileEnd};
  return Scan(source, wholeWord, pump, stop, stopToo);
}

std::size_t FileScanner::ReadSize(std::int64_t length) const {
  if (length < 0 || static_cast<std::uint64_t>(length) >= m_chunk) return m_chunk;
  // One byte more than the file holds, so that a file read in one piece
  // needs a single read.
  std::size_t wanted = static_cast<std::size_t>(length) + 1;
  return std::min(m_chunk, (wanted + kReadGrain - 1) / kReadGrain * kReadGrain);
}

std::int64_t FileScanner::ReadChunk(const Source& source, char* area, std::size_t readSize,
                                    std::int64_t* total, bool* atEnd) const {
  if (source.length < 0) {
    // A stream's short read need not be its end: only a read of nothing is.
    std::int64_t got = ReadFull(source.fd, area, readSize);
    *atEnd = got >= 0 && static_cast<std::size_t>(got) < readSize;
    return got;
  }
  std::size_t wanted = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(readSize), source.length - *total));
  std::int64_t got = source.offset < 0
                         ? m_read(source.fd, area, readSize)
                         : ReadOnceAt(source.fd, area, wanted, source.offset + *total);
  if (got < 0) return got;
  *total += got;
  // Knowing the length saves the read of nothing that would end a small
  // file, and keeps a file that grows without end from being read forever.
  *atEnd = got == 0 || *total >= source.length;
  return got;
}

bool FileScanner::Scan(const Source& source, bool wholeWord, IYieldPump* pump,
                       const std::atomic<bool>* stop, const std::atomic<bool>* stopToo) {
  const HitFinder::Mode mode = m_hits.ModeFor(wholeWord);
  if (mode == HitFinder::Mode::kNever) return false;
  const std::size_t readSize = ReadSize(source.length);
  if (source.length > static_cast<std::int64_t>(m_chunk))
    ::posix_fadvise(source.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  char* const area = ReadArea(readSize);
  auto stopped = [&] {
    return (stop && stop->load(std::memory_order_relaxed)) ||
           (stopToo && stopToo->load(std::memory_order_relaxed));
  };
  std::size_t kept = 0;
  std::int64_t total = 0;
  bool atStart = source.fileStart;
  for (;;) {
    bool atEnd = false;
    std::int64_t got = ReadChunk(source, area, readSize, &total, &atEnd);
    // A read error counts as no hit: every hit so far has already returned.
    if (got < 0) return false;
    const std::size_t n = kept + static_cast<std::size_t>(got);
    const char* window = area - kept;
    if (m_hits.First(window, n, 0, atStart, atEnd && source.fileEnd, mode) != npos) return true;
    if (atEnd) return false;
    // Whatever starts in the kept tail was not yet decided; it is tested again
    // with the next chunk behind it.
    std::size_t keep = std::min(n, m_carry);
    std::memmove(area - keep, window + n - keep, keep);
    atStart = atStart && keep == n;
    kept = keep;
    if (pump) pump->PumpMessages();
    if (stopped()) return false;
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

}  // namespace pellora
