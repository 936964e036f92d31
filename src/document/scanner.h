#pragma once

#include <cstddef>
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
  // first hit. The pump, when given, runs between chunks.
  bool ScanFile(const std::string& path, bool wholeWord, IYieldPump* pump = nullptr);
  bool ScanFd(int fd, bool wholeWord, IYieldPump* pump = nullptr);

  const Pattern& GetPattern() const { return m_pattern; }

 private:
  Pattern m_pattern;
  Finder m_finder;
  ByteMap m_map;
  std::size_t m_chunk;
  std::vector<char> m_buffer;
};

}  // namespace pellora
