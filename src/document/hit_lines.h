#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "match/hit_line_sink.h"
#include "match/match_options.h"
#include "match/matcher.h"
#include "match/searcher.h"

namespace pellora {

// Finds the lines of a file where the hits of the multi-file search begin:
// the same matcher as FileScanner over the same bytes, so a file gives lines
// exactly when the scan calls it a hit; a hit that runs over a line end
// belongs to the line where it begins. Reads a chunk at a time and keeps
// only the current line and the bytes a hit still needs. Built once per
// search; one reader serves one thread.
class HitLineReader {
 public:
  static constexpr std::size_t kDefaultChunk = Searcher::kDefaultChunk;
  // Given the lines found so far while a file is read, it may take them
  // (leaving the vector empty), so that a file of many hits needs no room for
  // all of them at once; false ends the reading.
  using Drain = HitLineSink::Drain;
  // Lines gathered between two calls of the drain.
  static constexpr std::size_t kDrainEvery = HitLineSink::kDrainEvery;

  HitLineReader(std::string_view text, bool matchCase, std::size_t chunkBytes = kDefaultChunk);
  // A search's matchers, as FileScanner takes them.
  explicit HitLineReader(std::shared_ptr<const Matcher> matcher,
                         std::shared_ptr<const Matcher> wholeWordMatcher = nullptr,
                         std::size_t chunkBytes = kDefaultChunk);
  void SetDrain(Drain drain) { m_drain = std::move(drain); }

  // The hit lines of the regular file open at fd, read from its start up to
  // the length it had when the reading began. False, with no lines, when fd
  // is not a regular file or a read fails; a set stop flag ends the reading
  // between chunks and lines with what was found so far. At most maxBytes
  // of the file are read; the file is then taken to end there. The reading
  // ends as soon as it holds maxLines lines.
  bool Read(int fd, bool wholeWord, std::vector<HitLine>* lines,
            const std::atomic<bool>* stop = nullptr,
            std::int64_t maxBytes = std::numeric_limits<std::int64_t>::max(),
            std::size_t maxLines = std::numeric_limits<std::size_t>::max());
  // How the last reading ended: kNotSearched when the matcher gave up.
  ScanOutcome LastOutcome() const { return m_last; }
  // A part of a file, read with the reader's matchers into a sink of its own.
  ScanOutcome Search(const SearchSource& source, bool wholeWord, SearchSink& sink) {
    return m_searcher.Search(wholeWord ? m_wholeWord : m_plain, source, sink);
  }

 private:
  std::shared_ptr<const Matcher> m_plain;
  std::shared_ptr<const Matcher> m_wholeWord;
  Drain m_drain;
  Searcher m_searcher;
  ScanOutcome m_last = ScanOutcome::kMiss;
};

// The first maxLines hit lines of the file at path, looked for in its first
// maxBytes; nothing when it cannot be opened or read, or is no ordinary file.
std::vector<HitLine> ReadHitLines(const std::string& path, const MatchOptions& match,
                                  std::size_t maxLines, std::size_t maxBytes);

// How many LF bytes p[0..n) holds.
std::size_t CountLineFeeds(const char* p, std::size_t n);

}  // namespace pellora
