/*
 * Answers whether a file holds a match. Each entry point works out the descriptor, start and
 * length to read and hands them to Scan, which runs the one searcher with the matcher for the
 * wanted mode. m_last keeps the outcome, so that a false return can be told apart as a miss, a
 * failure or a search given up.
 */
#include "document/scanner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>

#include "match/first_hit_sink.h"
#include "platform/file_io.h"

namespace pellora {

std::shared_ptr<const Matcher> ScanLiteral(std::string_view text, bool matchCase, bool wholeWord) {
  return CompileMatcher({std::string(text), matchCase, wholeWord}, MatchFlavor::kFileScan).matcher;
}

FileScanner::FileScanner(std::string_view text, bool matchCase, std::size_t chunkBytes)
    : FileScanner(ScanLiteral(text, matchCase, false), ScanLiteral(text, matchCase, true),
                  chunkBytes) {}

FileScanner::FileScanner(std::shared_ptr<const Matcher> matcher,
                         std::shared_ptr<const Matcher> wholeWordMatcher, std::size_t chunkBytes)
    : m_plain(std::move(matcher)),
      m_wholeWord(wholeWordMatcher ? std::move(wholeWordMatcher) : m_plain),
      m_searcher(chunkBytes) {}

// The plain matcher's reach serves both modes.
std::size_t FileScanner::Overlap() const {
  return m_plain->LineBounded() ? 0 : m_plain->Reach();
}

bool FileScanner::ScanFile(const std::string& path, bool wholeWord, IYieldPump* pump) {
  std::int64_t length = -1;
  UniqueFd fd = OpenRegularFile(path, &length);
  // Set before the early return, or a file that does not open would show the outcome of the file
  // before it.
  m_last = ScanOutcome::kFailed;
  if (!fd) return false;
  return Scan({fd.Get(), -1, length}, wholeWord, pump);
}

bool FileScanner::ScanFd(int fd, bool wholeWord, IYieldPump* pump) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Scan({fd}, wholeWord, pump);
  // The length is what lies behind the current offset: at 30 of 100 bytes it is 70, at 120 it is
  // 0. A failed lseek gives -1, which counts as offset 0.
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  std::int64_t length = st.st_size - std::min<off_t>(std::max<off_t>(at, 0), st.st_size);
  return Scan({fd, -1, length}, wholeWord, pump);
}

bool FileScanner::ScanOpenFile(int fd, bool wholeWord, const std::atomic<bool>* stop,
                               IYieldPump* pump) {
  // The name may have been re-aimed at a device or a FIFO since it was listed.
  struct stat st {};
  m_last = ScanOutcome::kFailed;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ScanRegular(fd, static_cast<std::int64_t>(st.st_size), wholeWord, stop, pump);
}

// Takes the caller's word for the file's type and length, which saves the fstat that ScanOpenFile
// makes.
bool FileScanner::ScanRegular(int fd, std::int64_t length, bool wholeWord,
                              const std::atomic<bool>* stop, IYieldPump* pump) {
  return Scan({fd, -1, length}, wholeWord, pump, stop);
}

bool FileScanner::ScanRange(int fd, const Range& range, bool wholeWord,
                            const std::atomic<bool>* stop, const std::atomic<bool>* stopToo,
                            IYieldPump* pump) {
  // A negative length is taken as an empty range.
  const SearchSource source{fd,
                            range.offset,
                            std::max<std::int64_t>(range.length, 0),
                            range.fileStart,
                            range.fileEnd,
                            range.lead};
  return Scan(source, wholeWord, pump, stop, stopToo);
}

bool FileScanner::Scan(const SearchSource& source, bool wholeWord, IYieldPump* pump,
                       const std::atomic<bool>* stop, const std::atomic<bool>* stopToo) {
  // A new sink for each scan, so no hit carries over from the last file.
  FirstHitSink sink(pump, stop, stopToo);
  m_last = m_searcher.Search(MatcherFor(wholeWord), source, sink);
  // A read error counts as no hit: every hit so far has already returned.
  return m_last == ScanOutcome::kHit;
}

}  // namespace pellora
