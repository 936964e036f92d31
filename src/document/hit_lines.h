#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "match/hit_finder.h"
#include "match/match_options.h"

namespace pellora {

// A line of a file where a hit of the file scan begins. Lines are counted as
// editors count them: an LF ends one; a CR before it belongs to the line end.
struct HitLine {
  std::int64_t line = 0;    // 1-based
  std::int64_t column = 0;  // 1-based byte column of the line's first hit
  std::string text;         // the line as in the file, without its line end
  bool operator==(const HitLine&) const = default;
};

// Finds the lines of a file where the hits of the multi-file search begin:
// the same hit test as FileScanner over the same bytes, so a file gives lines
// exactly when the scan calls it a hit; a hit that runs over a line end
// belongs to the line where it begins. Reads a chunk at a time and keeps
// only the current line and the bytes a hit still needs. Built once per
// search; one reader serves one thread.
class HitLineReader {
 public:
  static constexpr std::size_t kDefaultChunk = 256 * 1024;
  // Given the lines found so far while a file is read, it may take them
  // (leaving the vector empty), so that a file of many hits needs no room for
  // all of them at once; false ends the reading.
  using Drain = std::function<bool(std::vector<HitLine>* lines)>;
  // Lines gathered between two calls of the drain.
  static constexpr std::size_t kDrainEvery = 256;

  HitLineReader(std::string_view text, bool matchCase, std::size_t chunkBytes = kDefaultChunk);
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

 private:
  struct Walk;
  // Reads the next chunk behind what the buffer holds; false on a read error.
  bool Fill(Walk& walk);
  char* Data(const Walk& walk);
  const char* Data(const Walk& walk) const;
  // Moves a few kept bytes so that the next read lands aligned.
  void Align(Walk& walk);
  // Moves the walk's line to the one that holds position at.
  void AdvanceLine(Walk& walk, std::size_t at) const;
  // Drops what is decided, keeping the current line and the byte before it.
  void Trim(Walk& walk);
  // Adds the line that holds the hit at h; false when the file ends there
  // or a read fails.
  bool TakeLine(Walk& walk, std::size_t h, std::vector<HitLine>* lines);

  HitFinder m_hits;
  Drain m_drain;
  std::size_t m_chunk;
  std::vector<char> m_buffer;
};

// The first maxLines hit lines of the file at path, looked for in its first
// maxBytes; nothing when it cannot be opened or read, or is no ordinary file.
std::vector<HitLine> ReadHitLines(const std::string& path, const MatchOptions& match,
                                  std::size_t maxLines, std::size_t maxBytes);

// How many LF bytes p[0..n) holds.
std::size_t CountLineFeeds(const char* p, std::size_t n);

}  // namespace pellora
