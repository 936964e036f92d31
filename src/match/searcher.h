#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "match/matcher.h"

namespace pellora {

// Where a search reads. length: the bytes to read, until they are all in or
// a read gives nothing; -1 for a stream, read until a read gives nothing.
// offset: where pread begins, or -1 to read on from the descriptor's offset.
// fileStart and fileEnd say whether the source's edges are the file's; the
// first lead bytes only give the ones behind them their context (the line
// feed before a segment's first line) and no hit begins there.
struct SearchSource {
  int fd = -1;
  std::int64_t offset = -1;
  std::int64_t length = -1;
  bool fileStart = true;
  bool fileEnd = true;
  std::size_t lead = 0;
};

// How a search ended. kNotSearched: the matcher gave up, so the file is
// neither a hit nor a miss; kFailed: a read went wrong.
enum class ScanOutcome { kMiss, kHit, kNotSearched, kFailed };

// A hit handed to a sink. at is where it begins in the source, counted from
// the source's first byte. A sink that wants lines gets as well the line
// where the hit begins, whole and without its line end, its 1-based number
// and the hit's 1-based byte column; the line's other hits are not given.
struct SinkHit {
  std::int64_t at = 0;
  MatchSpan span;  // in bytes, relative to at's line when lines are wanted
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::string_view text;
};

// What a search does with its hits.
class SearchSink {
 public:
  virtual ~SearchSink() = default;
  virtual bool WantsLines() const { return false; }
  // False ends the search.
  virtual bool OnHit(const SinkHit& hit) = 0;
  // Runs between chunks; false ends the search.
  virtual bool OnChunk() { return true; }
};

// Reads a source in chunks and hands what a matcher finds to a sink. What
// it keeps between chunks follows the matcher: a line-bounded one is given
// whole lines, a partial line carried to the next chunk (a line longer than
// a chunk grows the buffer); another keeps the matcher's reach, or takes
// the whole source at once when the reach has no bound. Keeps its buffer
// and the matchers' scratch from one search to the next, so one searcher
// serves one thread.
class Searcher {
 public:
  static constexpr std::size_t kDefaultChunk = 256 * 1024;

  explicit Searcher(std::size_t chunkBytes = kDefaultChunk);
  ~Searcher();
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;

  ScanOutcome Search(const std::shared_ptr<const Matcher>& matcher, const SearchSource& source,
                     SearchSink& sink);

  // Reads of a regular file from the descriptor's offset go through read;
  // tests stand in one that gives short reads, as FUSE and network file
  // systems may.
  using ReadFn = std::int64_t (*)(int fd, char* buffer, std::size_t n);
  void SetReader(ReadFn read) { m_read = read; }

 private:
  struct Walk;
  MatchScratch* ScratchFor(const std::shared_ptr<const Matcher>& matcher);
  std::size_t ReadSize(std::int64_t length) const;
  // Reads the next chunk behind what the buffer holds; false on a read error.
  bool Fill(Walk& walk);
  // Makes room for want bytes behind the kept ones, moving a few kept
  // bytes so that the read lands aligned.
  void Place(Walk& walk, std::size_t want);
  char* Data(const Walk& walk);
  // The end of the bytes the matcher may be given now, or npos when it
  // must wait for more.
  std::size_t Ready(const Walk& walk) const;
  // Moves the walk's line to the one that holds position at.
  void AdvanceLine(Walk& walk, std::size_t at);
  // Drops what is decided up to end (the bytes the matcher was given).
  void Trim(Walk& walk, std::size_t end);
  // Hands a hit to the sink and moves on behind it; false when the search
  // ends there.
  bool Hit(Walk& walk, MatchSpan span, SearchSink& sink);
  // The same for a sink that wants the line where the hit begins.
  bool TakeLine(Walk& walk, MatchSpan span, SearchSink& sink);

  std::size_t m_chunk;
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_size = 0;
  // Held with their matchers, a few kept: a search may switch between two.
  std::vector<std::pair<std::shared_ptr<const Matcher>, std::unique_ptr<MatchScratch>>> m_scratch;
  ReadFn m_read;
};

}  // namespace pellora
