/*
 * Gathers the hit lines of a file cut into segments, so that several threads can share the reading
 * and the lines still come out in file order. Helpers claim segments and leave their finished
 * parts under the mutex. The owner goes through the segments from first to last: it reads those
 * nobody claimed, waits for the claimed ones and reads on where a helper stopped. Only the owner
 * knows how many line feeds came before a segment, so it settles the final line numbers.
 */
#include "search/segment_lines.h"

#include <algorithm>

#include "platform/file_io.h"
#include "search/ordered_feed.h"

namespace pellora {
namespace {

// Bytes of lines a helper holds for its segment before it leaves the rest
// to the owner.
constexpr std::size_t kHelperBytes = 256 * 1024;
constexpr std::size_t kCountChunk = 256 * 1024;

// Line feeds in [begin, end). A read may give fewer bytes than wanted, so begin moves by what
// came; at a failure or the file's end the count so far is returned.
std::int64_t FileLineFeeds(int fd, std::int64_t begin, std::int64_t end) {
  std::vector<char> chunk(kCountChunk);
  std::int64_t count = 0;
  while (begin < end) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(end - begin, kCountChunk));
    const std::int64_t got = ReadOnceAt(fd, chunk.data(), want, begin);
    if (got <= 0) break;
    count += static_cast<std::int64_t>(CountLineFeeds(chunk.data(), static_cast<std::size_t>(got)));
    begin += got;
  }
  return count;
}

// The worse of two outcomes: a read gone wrong, then a matcher that gave up.
ScanOutcome Worse(ScanOutcome a, ScanOutcome b) {
  // Rests on the order in which ScanOutcome declares its values: a later one counts as worse.
  return std::max(a, b);
}

// Outcomes after which the owner reads no further segment; with the others, a matcher that gave up
// included, it goes on to the next.
bool Ends(ScanOutcome outcome) {
  return outcome == ScanOutcome::kNotSearched || outcome == ScanOutcome::kFailed;
}

}  // namespace

// How one reader gathers lines: the owner's drained, a helper's bounded.
struct SegmentedLines::Reading {
  std::vector<HitLine>* lines = nullptr;
  const HitLineSink::Drain* drain = nullptr;
  const std::atomic<bool>* stop = nullptr;
  std::size_t bound = 0;  // 0: none
  bool ended = false;     // the drain refused more
  std::int64_t restAt = -1;
  std::int64_t restLine = 0;
};

namespace {

// Lines of the hits that begin before limit, numbered from lineBase on.
class PartSink final : public SearchSink {
 public:
  PartSink(SegmentedLines::Reading& reading, std::int64_t lineBase, std::int64_t limit)
      : m_reading(reading),
        m_lineBase(lineBase),
        m_limit(limit),
        m_drainAt(reading.lines->size() + HitLineSink::kDrainEvery) {}

  bool WantsLines() const override { return true; }
  bool OnChunk() override { return !Stopped(); }
  bool OnHit(const SinkHit& hit) override {
    // Offsets count from the source's start, as limit does. A literal's source runs past the
    // segment's end, and a hit begun there belongs to the next segment.
    if (hit.at >= m_limit) return false;
    if (m_reading.bound > 0 && m_bytes >= m_reading.bound) {
      m_restAt = hit.at - (hit.column - 1);
      m_reading.restLine = m_lineBase + hit.line - 1;
      return false;
    }
    std::vector<HitLine>& lines = *m_reading.lines;
    lines.push_back({m_lineBase + hit.line, hit.column, std::string(hit.text)});
    m_bytes += HeldBytes(lines.back());
    if (m_reading.drain && lines.size() >= m_drainAt) {
      if (!(*m_reading.drain)(&lines)) {
        m_reading.ended = true;
        return false;
      }
      // Counted from what the drain left in the vector, which need not be empty.
      m_drainAt = lines.size() + HitLineSink::kDrainEvery;
    }
    return !Stopped();
  }
  // Where the lines left unread begin in the source, or -1.
  std::int64_t RestAt() const { return m_restAt; }

 private:
  bool Stopped() const { return m_reading.stop && m_reading.stop->load(std::memory_order_relaxed); }

  SegmentedLines::Reading& m_reading;
  std::int64_t m_lineBase, m_limit;
  std::size_t m_drainAt;
  std::size_t m_bytes = 0;
  std::int64_t m_restAt = -1;
};

}  // namespace

// After true the caller must call Help, even without a descriptor: the owner waits in TakePart
// until the segment is done.
bool SegmentedLines::Claim(int k) {
  std::lock_guard lock(m_mutex);
  Part& part = m_parts[static_cast<std::size_t>(k)];
  if (part.state != State::kOpen) return false;
  part.state = State::kHelped;
  return true;
}

ScanOutcome SegmentedLines::ReadPart(int fd, std::int64_t at, std::int64_t end,
                                     std::int64_t lineBase, Reading& reading,
                                     HitLineReader& reader) const {
  // The line feed before the first line is read as its context; a literal
  // reads on by its reach (and the byte that bounds a word) for a hit begun
  // before the end.
  const std::int64_t from = at > 0 ? at - 1 : 0;
  // With at 1000, end 5000, an overlap of 10 and a larger file, the source covers 999 to 5011 and
  // the sink's limit is 4001.
  const std::int64_t stop =
      m_cut.Overlap() > 0 ? std::min(m_cut.Size(), end + m_cut.Overlap() + 1) : end;
  const SearchSource source{
      fd, from, stop - from, at == 0, stop == m_cut.Size(), static_cast<std::size_t>(at - from)};
  PartSink sink(reading, lineBase, end - from);
  const ScanOutcome outcome = reader.Search(source, m_wholeWord, sink);
  // From an offset in the source back to one in the file.
  reading.restAt = sink.RestAt() < 0 ? -1 : from + sink.RestAt();
  return outcome;
}

// Fills a part of its own without the lock and puts it in place whole, so the owner never sees one
// half made. A segment without lines is left as a miss with no line feeds.
void SegmentedLines::Help(int k, int fd, HitLineReader& reader, const std::atomic<bool>* stop) {
  Part part;
  std::int64_t begin = 0;
  if (fd < 0) {
    part.unread = true;
  } else if (m_cut.LinesOf(fd, k, &begin, &part.end)) {
    Reading reading{&part.lines, nullptr, stop, kHelperBytes};
    part.outcome = ReadPart(fd, begin, part.end, 0, reading, reader);
    part.restAt = reading.restAt;
    part.restLine = reading.restLine;
    // Counts the whole segment even when the bound cut the reading short, as the numbers of all
    // later segments build on it.
    part.lineFeeds = FileLineFeeds(fd, begin, part.end);
  }
  // A new Part is kOpen; put in place like that, it would leave the owner waiting.
  part.state = State::kDone;
  std::lock_guard lock(m_mutex);
  m_parts[static_cast<std::size_t>(k)] = std::move(part);
  m_done.notify_all();
}

ScanOutcome SegmentedLines::TakePart(int fd, int k, std::int64_t* lineBase, HitLineReader& reader,
                                     Reading& reading) {
  std::unique_lock lock(m_mutex);
  Part& held = m_parts[static_cast<std::size_t>(k)];
  const bool mine = held.state == State::kOpen;
  // Marked done before the lock is let go, so that no helper can claim what the owner is about to
  // read.
  if (mine)
    held.state = State::kDone;
  else
    m_done.wait(lock, [&] { return held.state == State::kDone; });
  // Moved out so that the lock is not held while reading and draining, and other helpers can hand
  // in their parts.
  Part part = std::move(held);
  lock.unlock();
  if (mine || part.unread) {
    std::int64_t begin = 0, end = 0;
    if (!m_cut.LinesOf(fd, k, &begin, &end)) return ScanOutcome::kMiss;
    const ScanOutcome outcome = ReadPart(fd, begin, end, *lineBase, reading, reader);
    *lineBase += FileLineFeeds(fd, begin, end);
    return outcome;
  }
  std::vector<HitLine>& lines = *reading.lines;
  for (HitLine& line : part.lines) {
    line.line += *lineBase;
    lines.push_back(std::move(line));
  }
  ScanOutcome outcome = part.outcome;
  if (!lines.empty() && !(*reading.drain)(&lines)) reading.ended = true;
  // The helper's lines went into the list first, so the rest follows them in order. The owner's
  // reading has no bound and so leaves no rest of its own.
  if (!reading.ended && !Ends(outcome) && part.restAt >= 0)
    outcome = Worse(
        outcome, ReadPart(fd, part.restAt, part.end, *lineBase + part.restLine, reading, reader));
  *lineBase += part.lineFeeds;
  return outcome;
}

ScanOutcome SegmentedLines::Read(int fd, HitLineReader& reader, std::vector<HitLine>* lines,
                                 const HitLineSink::Drain& drain, const std::atomic<bool>* stop) {
  Reading reading{lines, &drain, stop, 0};
  ScanOutcome outcome = ScanOutcome::kMiss;
  std::int64_t lineBase = 0;
  for (int k = 0; k < Parts(); ++k) {
    outcome = Worse(outcome, TakePart(fd, k, &lineBase, reader, reading));
    if (Ends(outcome) || reading.ended || (stop && stop->load())) break;
  }
  // Drops only the lines not yet drained; those the drain has taken are not called back. After
  // other outcomes, lines still here are the caller's to take.
  if (outcome == ScanOutcome::kFailed) lines->clear();
  return outcome;
}

}  // namespace pellora
