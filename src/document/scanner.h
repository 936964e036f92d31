#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/finder.h"
#include "document/match.h"
#include "platform/yield_pump.h"

namespace pellora {

// The per-file test of the multi-file search. A file is a hit exactly when its
// whole content, read as one text with every byte below 0x20 a blank (and
// upper-cased when case does not matter), passes the hit test; reading in
// chunks never changes that answer. Built once per search; reuses its buffer
// from file to file, so one scanner serves one thread.
class FileScanner {
 public:
  static constexpr std::size_t kDefaultChunk = 256 * 1024;

  FileScanner(std::string_view text, bool matchCase, std::size_t chunkBytes = kDefaultChunk);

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

  // Where the first hit at or after from begins in buf[0..n), which holds
  // the start of a file (atEnd: all of it), read as ScanFile reads it; npos
  // when there is none. A hit under a gap begins with its prefix.
  std::size_t FindHit(const char* buf, std::size_t n, std::size_t from, bool wholeWord,
                      bool atEnd) const;

  // Reads of a regular file go through read; tests stand in one that gives
  // short reads, as FUSE and network file systems may.
  using ReadFn = std::int64_t (*)(int fd, char* buffer, std::size_t n);
  void SetReader(ReadFn read) { m_read = read; }

 private:
  enum class Mode { kNever, kPlain, kGap, kWholeWord };
  Mode ModeFor(bool wholeWord) const;
  // The plain search's needle: the suffix stands alone behind an empty prefix.
  const Finder& Lead() const { return m_pattern.prefix.empty() ? m_suffix : m_finder; }
  // length: a regular file's bytes, read until they are all in or a read
  // gives nothing; -1 for anything else, read until a read gives nothing.
  bool Scan(int fd, std::int64_t length, bool wholeWord, IYieldPump* pump,
            const std::atomic<bool>* stop = nullptr);
  // One chunk: the bytes read into area, or -1 on an error; *atEnd tells
  // whether the scan has all it will read.
  std::int64_t ReadChunk(int fd, char* area, std::size_t readSize, std::int64_t length,
                         std::int64_t* total, bool* atEnd) const;
  std::size_t ReadSize(std::int64_t length) const;
  // Where reads land: aligned, with room for the carried bytes in front.
  char* ReadArea(std::size_t readSize);
  // Whether buf[0..n) holds a hit; atStart and atEnd say whether its edges are
  // the file's, where a word boundary counts as a blank.
  bool Examine(const char* buf, std::size_t n, bool atStart, bool atEnd, Mode mode) const;
  // Where the first hit from `from` on begins, or npos.
  std::size_t HitFrom(const char* buf, std::size_t n, std::size_t from, bool atStart, bool atEnd,
                      Mode mode) const;
  std::size_t GapHit(const char* buf, std::size_t n, std::size_t from) const;
  std::size_t WholeWordHit(const char* buf, std::size_t n, std::size_t from, bool atStart,
                           bool atEnd) const;

  Pattern m_pattern;
  ByteMap m_map;
  Finder m_finder;  // the prefix
  Finder m_suffix;
  std::size_t m_chunk;
  std::size_t m_carry;  // bytes kept from one chunk for the next: the longest hit and a boundary
  std::vector<char> m_buffer;
  ReadFn m_read;
};

}  // namespace pellora
