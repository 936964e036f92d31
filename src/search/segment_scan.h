#pragma once

#include <atomic>
#include <cstdint>

#include "document/scanner.h"
#include "match/match_options.h"
#include "search/search_listener.h"

namespace pellora {

// When a file is large enough to be scanned on several threads at once.
struct SegmentPlan {
  std::int64_t above = std::int64_t{64} << 20;  // files of more bytes are cut
  std::int64_t least = std::int64_t{8} << 20;   // and no segment has fewer
};

// One file's scan spread over threads.
struct SegmentJob {
  MatchOptions match;
  int threads = 1;  // this one included
  SegmentPlan plan;
  const ThreadStarter* start = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
};

// Whether the regular file open at fd, of size bytes, holds a hit: the same
// answer as one scan from start to end. The file is cut into segments that
// overlap by the text's reach; this thread scans with own (pumping pump) and
// the others with scanners of their own, every segment stopping at the first
// hit of any. Segments whose thread cannot be started are scanned here.
bool ScanInSegments(int fd, std::int64_t size, FileScanner& own, const SegmentJob& job,
                    IYieldPump* pump = nullptr);

}  // namespace pellora
