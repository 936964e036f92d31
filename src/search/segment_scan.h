#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "document/scanner.h"
#include "match/matcher.h"
#include "search/dir_node.h"

namespace pellora {

// When a file is large enough to be scanned on several threads at once.
struct SegmentPlan {
  std::int64_t above = std::int64_t{64} << 20;  // files of more bytes are cut
  std::int64_t least = std::int64_t{8} << 20;   // and no segment has fewer
};

// How one large file is cut into segments, a few per thread, so that a
// thread slowed by other work on the machine holds up no more than a small
// one. A literal's segments overlap by its reach; a line-bounded matcher's
// are cut behind line feeds and share nothing; a matcher that needs the
// whole text gets one segment.
class SegmentCut {
 public:
  SegmentCut() = default;
  SegmentCut(std::int64_t size, const Matcher& matcher, int threads, const SegmentPlan& plan);

  int Parts() const { return m_parts; }
  // The bytes segment k of the regular file open at fd reads, or false when
  // it holds none (a line may run over a whole segment's share).
  bool RangeOf(int fd, int k, FileScanner::Range* range) const;
  // For hit lines, which need a literal's lines whole too: the lines that
  // begin in [*begin, *end), cut behind line feeds; false when there are none.
  bool LinesOf(int fd, int k, std::int64_t* begin, std::int64_t* end) const;
  std::int64_t Size() const { return m_size; }
  // The bytes a hit begun before a segment's end may read beyond it.
  std::int64_t Overlap() const { return m_overlap; }

 private:
  // Where the line that holds byte at begins.
  std::int64_t LineCut(int fd, std::int64_t at) const;

  std::int64_t m_size = 0;
  std::int64_t m_step = 1;
  std::int64_t m_overlap = 0;
  bool m_lineBounded = false;
  int m_parts = 1;
};

// A large file whose segments the walk's workers scan, each through a
// descriptor of its own; the one that finishes the last segment tells the
// outcome. The first hit of any segment ends the others.
struct SegmentedFile {
  DirRef dir;
  std::string name;  // in dir
  bool link = false;
  std::string path;  // as results show it
  dev_t device = 0;
  ino_t inode = 0;
  bool wholeWord = false;
  SegmentCut cut;
  std::atomic<int> left{0};  // segments not yet finished
  std::atomic<bool> found{false};
  std::atomic<bool> gaveUp{false};    // the matcher gave up on a segment
  std::atomic<bool> replaced{false};  // a worker met another file under the name
};

}  // namespace pellora
