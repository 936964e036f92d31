#include "search/segment_scan.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace pellora {
namespace {

constexpr int kPerThread = 4;

}  // namespace

bool ScanInSegments(int fd, std::int64_t size, FileScanner& own, const SegmentJob& job,
                    IYieldPump* pump) {
  const std::int64_t overlap = static_cast<std::int64_t>(own.Overlap());
  const std::int64_t least = std::max<std::int64_t>(job.plan.least, 1);
  // A few segments per thread, taken in turn, so that a thread slowed by
  // other work on the machine holds up no more than a small one.
  const std::int64_t wanted = std::clamp<std::int64_t>(
      size / least, 1, std::int64_t{kPerThread} * std::max(job.threads, 1));
  // A segment shorter than the overlap would leave hits across two seams unseen.
  const std::int64_t step = std::max((size + wanted - 1) / wanted, overlap);
  const int parts = static_cast<int>((size + step - 1) / std::max<std::int64_t>(step, 1));
  std::atomic<int> next{0};
  std::atomic<bool> found{false};
  auto work = [&](FileScanner& scanner, IYieldPump* yield) {
    for (int k; (k = next.fetch_add(1)) < parts;) {
      if (found.load() || (job.cancelled && job.cancelled->load())) return;
      const std::int64_t begin = k * step, end = std::min(size, begin + step);
      // Bytes before the segment give a hit begun there its reach, and a
      // word start its boundary.
      const std::int64_t from = k > 0 ? begin - overlap : 0;
      const FileScanner::Range range{from, end - from, k == 0, end == size};
      if (scanner.ScanRange(fd, range, job.match.wholeWord, job.cancelled, &found, yield))
        found.store(true);
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (int i = 1; i < std::min(parts, job.threads) && job.start; ++i)
      helpers.push_back((*job.start)([&] {
        FileScanner scanner(job.match.text, job.match.matchCase);
        work(scanner, nullptr);
      }));
  } catch (const std::system_error&) {
    // This thread takes the segments no helper took.
  }
  work(own, pump);
  for (std::thread& t : helpers) t.join();
  return found.load();
}

}  // namespace pellora
