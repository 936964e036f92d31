#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "document/hit_lines.h"
#include "search/dir_node.h"
#include "search/segment_scan.h"

namespace pellora {

// The hit lines of one large file, read in segments of whole lines: the
// worker whose file it is reads them in order, taking over those another
// worker has read. A helper holds at most a bounded share of its segment's
// lines and leaves the rest to the owner, so a file of many hits is never
// held whole.
class SegmentedLines {
 public:
  SegmentedLines(const SegmentCut& cut, bool wholeWord) : m_cut(cut), m_wholeWord(wholeWord) {
    m_parts.resize(static_cast<std::size_t>(cut.Parts()));
  }
  int Parts() const { return m_cut.Parts(); }

  // Where the file is, for a helper to open it on its own.
  DirRef dir;
  std::string name;
  bool link = false;
  dev_t device = 0;
  ino_t inode = 0;

  // Whether segment k is still to be read; it is then the caller's to Help.
  bool Claim(int k);
  // Reads segment k through fd (-1: the file could not be had, the owner
  // reads it).
  void Help(int k, int fd, HitLineReader& reader, const std::atomic<bool>* stop);
  // The owner: every segment's lines in order into lines, drained as they
  // come; how the reading ended.
  ScanOutcome Read(int fd, HitLineReader& reader, std::vector<HitLine>* lines,
                   const HitLineSink::Drain& drain, const std::atomic<bool>* stop);

 public:
  struct Reading;

 private:
  enum class State { kOpen, kHelped, kDone };
  struct Part {
    State state = State::kOpen;
    bool unread = false;
    std::vector<HitLine> lines;  // numbered within the segment
    std::int64_t lineFeeds = 0;
    std::int64_t end = 0;  // where the segment's lines end
    // Where the lines left to the owner begin, and the number of the first.
    std::int64_t restAt = -1;
    std::int64_t restLine = 0;
    ScanOutcome outcome = ScanOutcome::kMiss;
  };
  // The lines from byte at (a line's start, lineBase line feeds before it)
  // up to end, as reading gathers them.
  ScanOutcome ReadPart(int fd, std::int64_t at, std::int64_t end, std::int64_t lineBase,
                       Reading& reading, HitLineReader& reader) const;
  // The owner's share of segment k, *lineBase line feeds before it; moves
  // *lineBase over the segment.
  ScanOutcome TakePart(int fd, int k, std::int64_t* lineBase, HitLineReader& reader,
                       Reading& reading);

  const SegmentCut m_cut;
  const bool m_wholeWord;
  std::mutex m_mutex;
  std::condition_variable m_done;
  std::vector<Part> m_parts;  // guarded by m_mutex
};

}  // namespace pellora
