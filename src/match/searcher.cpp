#include "match/searcher.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "platform/file_io.h"
#include "simd/count_byte.h"

namespace pellora {
namespace {

constexpr std::size_t npos = Matcher::npos;
constexpr std::size_t kReadGrain = 4096;
// The kernel copies into a misaligned buffer several times slower.
constexpr std::size_t kReadAlign = 64;
// Kept bytes up to this many are moved to align the next read.
constexpr std::size_t kMoveAtMost = 4096;
// Scratch kept for this many matchers.
constexpr std::size_t kScratchKept = 4;

}  // namespace

// The buffer holds the source's bytes [base, base + len) from m_buffer[start];
// the current line, numbered lineNo, begins at lineStart, and the matcher
// goes on at from.
struct Searcher::Walk {
  const Matcher* matcher = nullptr;
  MatchScratch* scratch = nullptr;
  SearchSource source;
  bool lines = false;
  bool lineBounded = false;
  std::size_t reach = 0;
  std::size_t readSize = 0;
  std::size_t start = 0;
  std::int64_t base = 0;
  std::int64_t total = 0;  // bytes read of a source whose length is known
  std::size_t len = 0;
  bool eof = false;
  bool failed = false;
  std::int64_t lineNo = 1;
  std::size_t lineStart = 0;
  // The current line holds no LF before this: a long line is looked over once.
  std::size_t lineSeen = 0;
  std::size_t from = 0;
};

Searcher::Searcher(std::size_t chunkBytes)
    : m_chunk(std::max<std::size_t>(chunkBytes, 1)), m_read(ReadOnce) {}

Searcher::~Searcher() = default;

char* Searcher::Data(const Walk& walk) {
  return m_buffer.get() + walk.start;
}

MatchScratch* Searcher::ScratchFor(const std::shared_ptr<const Matcher>& matcher) {
  for (auto& [held, scratch] : m_scratch)
    if (held == matcher) return scratch.get();
  if (m_scratch.size() >= kScratchKept) m_scratch.erase(m_scratch.begin());
  m_scratch.emplace_back(matcher, matcher->NewScratch());
  return m_scratch.back().second.get();
}

std::size_t Searcher::ReadSize(std::int64_t length) const {
  if (length < 0 || static_cast<std::uint64_t>(length) >= m_chunk) return m_chunk;
  // One byte more than the source holds, so that a source read in one piece
  // needs a single read.
  std::size_t wanted = static_cast<std::size_t>(length) + 1;
  return std::min(m_chunk, (wanted + kReadGrain - 1) / kReadGrain * kReadGrain);
}

ScanOutcome Searcher::Search(const std::shared_ptr<const Matcher>& matcher,
                             const SearchSource& source, SearchSink& sink) {
  if (!matcher || matcher->Never()) return ScanOutcome::kMiss;
  Walk walk;
  walk.matcher = matcher.get();
  walk.scratch = ScratchFor(matcher);
  walk.source = source;
  walk.lines = sink.WantsLines();
  walk.lineBounded = matcher->LineBounded();
  walk.reach = walk.lineBounded ? 0 : matcher->Reach();
  walk.readSize = ReadSize(source.length);
  walk.from = walk.lineStart = walk.lineSeen = source.lead;
  if (source.length > static_cast<std::int64_t>(m_chunk))
    ::posix_fadvise(source.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // An empty source reads nothing into the buffer, yet the matcher is given
  // its address: an engine takes a null text for no match at all.
  if (!m_buffer) Place(walk, 0);
  if (!Fill(walk)) return ScanOutcome::kFailed;
  bool found = false;
  for (;;) {
    const std::size_t end = Ready(walk);
    if (end != npos) {
      const char* buf = Data(walk);
      const MatchEdges edges{walk.base == 0 && source.fileStart,
                             walk.eof && end == walk.len && source.fileEnd};
      MatchResult result = walk.from <= end
                               ? walk.matcher->First(buf, end, walk.from, edges, walk.scratch)
                               : MatchResult::None();
      if (result.status == MatchResult::Status::kTooComplex) return ScanOutcome::kNotSearched;
      const std::size_t h = result.span.begin;
      // An empty match begins no line behind the last line end.
      if (result.Found() && walk.lines && walk.eof && h == end && h > 0 && buf[h - 1] == '\n')
        result = MatchResult::None();
      if (result.Found()) {
        found = true;
        if (!Hit(walk, result.span, sink))
          return walk.failed ? ScanOutcome::kFailed : ScanOutcome::kHit;
        continue;
      }
      if (walk.eof) return found ? ScanOutcome::kHit : ScanOutcome::kMiss;
      Trim(walk, end);
    }
    if (!sink.OnChunk()) return found ? ScanOutcome::kHit : ScanOutcome::kMiss;
    if (!Fill(walk)) return ScanOutcome::kFailed;
  }
}

std::size_t Searcher::Ready(const Walk& walk) const {
  if (walk.eof) return walk.len;
  if (walk.lineBounded) {
    if (walk.from >= walk.len) return npos;
    const char* buf = m_buffer.get() + walk.start;
    const void* lf = ::memrchr(buf + walk.from, '\n', walk.len - walk.from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buf) + 1 : npos;
  }
  return walk.reach == npos ? npos : walk.len;
}

bool Searcher::Fill(Walk& walk) {
  const SearchSource& source = walk.source;
  std::size_t want = walk.readSize;
  if (source.length >= 0 && source.offset >= 0) {
    want = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(want), std::max<std::int64_t>(source.length - walk.total, 0)));
    if (want == 0) {
      walk.eof = true;
      return true;
    }
  }
  Place(walk, want);
  char* area = Data(walk) + walk.len;
  std::int64_t got;
  if (source.length < 0) {
    // A stream's short read need not be its end: only a read of nothing is.
    got = ReadFull(source.fd, area, want);
    walk.eof = got >= 0 && static_cast<std::size_t>(got) < want;
  } else {
    got = source.offset < 0 ? m_read(source.fd, area, want)
                            : ReadOnceAt(source.fd, area, want, source.offset + walk.total);
    if (got >= 0) walk.total += got;
    // Knowing the length saves the read of nothing that would end a small
    // file, and keeps a file that grows without end from being read forever.
    walk.eof = got == 0 || walk.total >= source.length;
  }
  if (got < 0) {
    walk.failed = true;
    return false;
  }
  walk.len += static_cast<std::size_t>(got);
  return true;
}

void Searcher::Place(Walk& walk, std::size_t want) {
  const bool roomBehind = walk.start + walk.len + want <= m_size;
  if (walk.len > kMoveAtMost && roomBehind) return;
  auto alignedStart = [&](const char* buffer) {
    const std::uintptr_t origin = reinterpret_cast<std::uintptr_t>(buffer);
    return (kReadAlign - (origin + walk.len) % kReadAlign) % kReadAlign;
  };
  const std::size_t need = kReadAlign + walk.len + want;
  if (m_size < need) {
    // The first buffer holds a chunk and the few bytes a chunk keeps, its
    // pages touched here: faults inside the reads of many threads wait on
    // one another. A longer line's growth is left to its reads.
    const std::size_t size =
        std::max({need + kMoveAtMost, m_size * 2, kReadAlign + kMoveAtMost + m_chunk});
    std::unique_ptr<char[]> grown(m_size == 0 ? new char[size]() : new char[size]);
    const std::size_t start = alignedStart(grown.get());
    if (walk.len > 0) std::memcpy(grown.get() + start, Data(walk), walk.len);
    m_buffer = std::move(grown);
    m_size = size;
    walk.start = start;
    return;
  }
  const std::size_t start = alignedStart(m_buffer.get());
  if (start == walk.start) return;
  std::memmove(m_buffer.get() + start, Data(walk), walk.len);
  walk.start = start;
}

void Searcher::AdvanceLine(Walk& walk, std::size_t at) {
  const std::size_t seen = walk.lineSeen;
  if (at <= seen) return;
  walk.lineSeen = at;
  const char* start = Data(walk) + seen;
  const void* last = ::memrchr(start, '\n', at - seen);
  if (!last) return;
  const std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(last) - Data(walk));
  walk.lineNo += static_cast<std::int64_t>(simd::CountByte(start, lf + 1 - seen, '\n'));
  walk.lineStart = lf + 1;
}

void Searcher::Trim(Walk& walk, std::size_t end) {
  // A line-bounded matcher has decided every start before the last line
  // end; another every start with its whole reach in the buffer.
  const std::size_t decided =
      walk.lineBounded ? end : (walk.len > walk.reach ? walk.len - walk.reach : 0);
  walk.from = std::max(walk.from, decided);
  std::size_t keep = walk.from;
  if (walk.lines) {
    AdvanceLine(walk, walk.from);
    keep = walk.lineStart;
  }
  // The byte before stays: a word boundary at from is read there.
  const std::size_t drop = keep > 0 ? keep - 1 : 0;
  if (drop == 0) return;
  walk.start += drop;
  walk.base += static_cast<std::int64_t>(drop);
  walk.len -= drop;
  walk.from -= drop;
  walk.lineStart = walk.lineStart > drop ? walk.lineStart - drop : 0;
  walk.lineSeen = walk.lineSeen > drop ? walk.lineSeen - drop : 0;
}

bool Searcher::Hit(Walk& walk, MatchSpan span, SearchSink& sink) {
  if (walk.lines) return TakeLine(walk, span, sink);
  SinkHit hit;
  hit.at = walk.base + static_cast<std::int64_t>(span.begin);
  hit.span = span;
  if (!sink.OnHit(hit)) return false;
  walk.from = std::max(span.end, span.begin + 1);
  return true;
}

bool Searcher::TakeLine(Walk& walk, MatchSpan span, SearchSink& sink) {
  const std::size_t h = span.begin;
  AdvanceLine(walk, h);
  std::size_t scanned = h;
  auto findLf = [&] {
    return scanned < walk.len ? std::memchr(Data(walk) + scanned, '\n', walk.len - scanned)
                              : nullptr;
  };
  const void* lf = nullptr;
  while (!(lf = findLf()) && !walk.eof) {
    scanned = walk.len;
    if (!Fill(walk)) return false;
  }
  const char* buf = Data(walk);
  SinkHit hit;
  hit.at = walk.base + static_cast<std::int64_t>(h);
  hit.line = walk.lineNo;
  hit.column = static_cast<std::int64_t>(h - walk.lineStart) + 1;
  hit.span = {h - walk.lineStart, span.end - walk.lineStart};
  const std::size_t end =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buf) : walk.len;
  // A CR is part of a CR LF line end; one that no LF follows is text.
  const std::size_t textEnd = lf && end > walk.lineStart && buf[end - 1] == '\r' ? end - 1 : end;
  hit.text = std::string_view(buf + walk.lineStart, textEnd - walk.lineStart);
  const bool goOn = sink.OnHit(hit);
  if (!lf) return false;
  walk.lineNo += 1;
  walk.lineStart = walk.lineSeen = walk.from = end + 1;
  return goOn;
}

}  // namespace pellora
