#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "match/matcher.h"
#include "match/searcher.h"
#include "platform/yield_pump.h"

namespace pellora {

// The file scan's matcher for a literal text.
std::shared_ptr<const Matcher> ScanLiteral(std::string_view text, bool matchCase, bool wholeWord);

// The per-file test of the multi-file search. A file is a hit exactly when its
// whole content, read as one text, holds a match of the matcher (for a
// literal text: with every byte below 0x20 a blank, and upper-cased when case
// does not matter); reading in chunks never changes that answer. Built once
// per search; reuses its buffer from file to file, so one scanner serves one
// thread.
class FileScanner {
 public:
  static constexpr std::size_t kDefaultChunk = Searcher::kDefaultChunk;

  FileScanner(std::string_view text, bool matchCase, std::size_t chunkBytes = kDefaultChunk);
  // A search's matchers, shared with the other threads: the one of each scan
  // whose wholeWord is false, and the one where it is true (null: the first
  // serves both).
  explicit FileScanner(std::shared_ptr<const Matcher> matcher,
                       std::shared_ptr<const Matcher> wholeWordMatcher = nullptr,
                       std::size_t chunkBytes = kDefaultChunk);

  // False as well when the file cannot be opened or read; stops reading at the
  // first hit. The pump, when given, runs between chunks. A regular file is
  // read up to the length it had when the scan began (a file that grows is
  // not followed), anything else until a read gives nothing. ScanFd reads
  // from the descriptor's current offset.
  bool ScanFile(const std::string& path, bool wholeWord, IYieldPump* pump = nullptr);
  bool ScanFd(int fd, bool wholeWord, IYieldPump* pump = nullptr);
  // A descriptor the walk opened: only a regular file is read, whatever the
  // name pointed to when it was listed. A set stop flag ends the scan between
  // chunks as a miss.
  bool ScanOpenFile(int fd, bool wholeWord, const std::atomic<bool>* stop = nullptr,
                    IYieldPump* pump = nullptr);
  // The same for a descriptor already known to be a regular file of length
  // bytes.
  bool ScanRegular(int fd, std::int64_t length, bool wholeWord,
                   const std::atomic<bool>* stop = nullptr, IYieldPump* pump = nullptr);
  // Bytes [offset, offset + length) of a regular file, read with pread so
  // that threads can share the descriptor: one segment of a file scanned on
  // several threads. fileStart and fileEnd say whether the range's edges are
  // the file's; no hit begins in the first lead bytes. Either flag set ends
  // the scan between chunks as a miss.
  struct Range {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    bool fileStart = true;
    bool fileEnd = true;
    std::size_t lead = 0;
  };
  bool ScanRange(int fd, const Range& range, bool wholeWord, const std::atomic<bool>* stop,
                 const std::atomic<bool>* stopToo, IYieldPump* pump = nullptr);
  // The bytes a range must share with the one before it, so that a hit
  // across their seam is seen; 0 for a line-bounded matcher, whose ranges
  // are cut behind line feeds instead.
  std::size_t Overlap() const;
  // How the last scan ended: kNotSearched when the matcher gave up.
  ScanOutcome LastOutcome() const { return m_last; }
  const std::shared_ptr<const Matcher>& MatcherFor(bool wholeWord) const {
    return wholeWord ? m_wholeWord : m_plain;
  }

  // Reads of a regular file go through read; tests stand in one that gives
  // short reads, as FUSE and network file systems may.
  using ReadFn = Searcher::ReadFn;
  void SetReader(ReadFn read) { m_searcher.SetReader(read); }

 private:
  bool Scan(const SearchSource& source, bool wholeWord, IYieldPump* pump,
            const std::atomic<bool>* stop = nullptr, const std::atomic<bool>* stopToo = nullptr);

  std::shared_ptr<const Matcher> m_plain;
  std::shared_ptr<const Matcher> m_wholeWord;
  Searcher m_searcher;
  ScanOutcome m_last = ScanOutcome::kMiss;
};

}  // namespace pellora
