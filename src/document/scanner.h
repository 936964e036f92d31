#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/hit_finder.h"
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
  // The same for a descriptor already known to be a regular file of length
  // bytes.
  bool ScanRegular(int fd, std::int64_t length, bool wholeWord,
                   const std::atomic<bool>* stop = nullptr, IYieldPump* pump = nullptr);
  // Bytes [offset, offset + length) of a regular file, read with pread so
  // that threads can share the descriptor: one segment of a file scanned on
  // several threads. fileStart and fileEnd say whether the range's edges are
  // the file's. Either flag set ends the scan between chunks as a miss.
  struct Range {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    bool fileStart = true;
    bool fileEnd = true;
  };
  bool ScanRange(int fd, const Range& range, bool wholeWord, const std::atomic<bool>* stop,
                 const std::atomic<bool>* stopToo, IYieldPump* pump = nullptr);
  // The bytes a range must share with the one before it, so that a hit
  // across their seam is seen.
  std::size_t Overlap() const { return m_carry; }

  // Reads of a regular file go through read; tests stand in one that gives
  // short reads, as FUSE and network file systems may.
  using ReadFn = std::int64_t (*)(int fd, char* buffer, std::size_t n);
  void SetReader(ReadFn read) { m_read = read; }

 private:
  // Where a scan reads. length: a regular file's bytes, read until they are
  // all in or a read gives nothing; -1 for anything else, read until a read
  // gives nothing. offset: where pread begins, or -1 to read on from the
  // descriptor's offset.
  struct Source {
    int fd = -1;
    std::int64_t offset = -1;
    std::int64_t length = -1;
    bool fileStart = true;
    bool fileEnd = true;
  };
  bool Scan(const Source& source, bool wholeWord, IYieldPump* pump,
            const std::atomic<bool>* stop = nullptr, const std::atomic<bool>* stopToo = nullptr);
  // One chunk: the bytes read into area, or -1 on an error; *atEnd tells
  // whether the scan has all it will read.
  std::int64_t ReadChunk(const Source& source, char* area, std::size_t readSize,
                         std::int64_t* total, bool* atEnd) const;
  std::size_t ReadSize(std::int64_t length) const;
  // Where reads land: aligned, with room for the carried bytes in front.
  char* ReadArea(std::size_t readSize);

  HitFinder m_hits;
  std::size_t m_chunk;
  std::size_t m_carry;  // bytes kept from one chunk for the next: the longest hit and a boundary
  std::vector<char> m_buffer;
  ReadFn m_read;
};

}  // namespace pellora
