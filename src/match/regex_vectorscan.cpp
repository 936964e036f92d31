#include "match/regex_vectorscan.h"

#include <hs/hs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "match/regex_text.h"
#include "match/regex_wrap.h"

namespace pellora {
namespace {

// A block is at most 4 GiB; one that must be valid UTF-8 is checked just
// before it is scanned, so it stays small enough to sit in the cache.
constexpr std::size_t kMaxBlock = 0xFFFF'F000;
constexpr std::size_t kUtf8Block = 256 << 10;

struct VectorscanScratch final : MatchScratch {
  explicit VectorscanScratch(const hs_database_t* db) { hs_alloc_scratch(db, &scratch); }
  ~VectorscanScratch() override { hs_free_scratch(scratch); }
  VectorscanScratch(const VectorscanScratch&) = delete;
  VectorscanScratch& operator=(const VectorscanScratch&) = delete;

  hs_scratch_t* scratch = nullptr;
};

bool PlatformValid() {
  static const bool valid = hs_valid_platform() == HS_SUCCESS;
  return valid;
}

unsigned int FlagsFor(const MatchOptions& match, bool utf8) {
  unsigned int flags = HS_FLAG_MULTILINE;
  if (!match.matchCase) flags |= HS_FLAG_CASELESS;
  if (utf8) flags |= HS_FLAG_UTF8;
  return flags;
}

// Vectorscan refuses a pattern that can match empty unless told to allow it.
bool CanMatchEmpty(const std::string& pattern, unsigned int flags) {
  hs_expr_info_t* info = nullptr;
  hs_compile_error_t* error = nullptr;
  if (hs_expression_info(pattern.c_str(), flags, &info, &error) != HS_SUCCESS) {
    hs_free_compile_error(error);
    return false;
  }
  const bool empty = info->min_width == 0;
  std::free(info);
  return empty;
}

// The end of the block that starts at begin: n, or behind a line feed; a
// line longer than size is one block.
std::size_t BlockEnd(const char* buf, std::size_t n, std::size_t begin, std::size_t size) {
  if (n - begin <= size) return n;
  const void* lf = memrchr(buf + begin, '\n', size);
  if (!lf) lf = std::memchr(buf + begin + size, '\n', n - begin - size);
  return lf ? static_cast<const char*>(lf) - buf + 1 : n;
}

// Where a scan for matches from `from` begins: one byte before it, so \b and
// ^ see what stands there, and for UTF-8 at that character's start.
std::size_t ScanStart(const char* buf, std::size_t from, std::size_t floor, bool utf8) {
  std::size_t at = std::max(floor, from > 0 ? from - 1 : 0);
  while (utf8 && at > floor && (static_cast<unsigned char>(buf[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

// What one First asks of the scan, and what it found.
struct VectorscanMatcher::Scan {
  const VectorscanMatcher* self;
  const char* buf;
  std::size_t n;
  std::size_t from;
  std::size_t blockBegin = 0;
  regex::LineRange checked{1, 0};  // the last line RE2 looked at (none yet)
  bool sawEnd = false;             // across lines: some match ends at or after from
  MatchResult result;
};

std::shared_ptr<const VectorscanMatcher> VectorscanMatcher::Compile(
    const MatchOptions& match, regex::PatternMode mode, std::shared_ptr<const Re2Matcher> exact) {
  if (!exact || !PlatformValid() || match.text.find('\0') != std::string::npos) return nullptr;
  const bool utf8 = mode == regex::PatternMode::kUtf8;
  const std::string own = regex::ForRe2(match.text, mode);
  const std::string pattern = match.wholeWord ? regex::WholeWordForLinear(own) : regex::Closed(own);
  unsigned int flags = FlagsFor(match, utf8);
  if (CanMatchEmpty(pattern, flags)) flags |= HS_FLAG_ALLOWEMPTY;
  hs_database_t* db = nullptr;
  hs_compile_error_t* error = nullptr;
  if (hs_compile(pattern.c_str(), flags, HS_MODE_BLOCK, nullptr, &db, &error) != HS_SUCCESS) {
    hs_free_compile_error(error);
    return nullptr;
  }
  return std::shared_ptr<const VectorscanMatcher>(
      new VectorscanMatcher(db, utf8, std::move(exact)));
}

VectorscanMatcher::VectorscanMatcher(hs_database* db, bool utf8,
                                     std::shared_ptr<const Re2Matcher> exact)
    : m_db(db), m_utf8(utf8), m_exact(std::move(exact)) {}

VectorscanMatcher::~VectorscanMatcher() {
  hs_free_database(m_db);
}

std::unique_ptr<MatchScratch> VectorscanMatcher::NewScratch() const {
  return std::make_unique<VectorscanScratch>(m_db);
}

bool VectorscanMatcher::ScanBlock(Scan& scan, std::size_t begin, std::size_t end,
                                  MatchScratch& scratch) const {
  scan.blockBegin = begin;
  const auto onMatch = [](unsigned int, unsigned long long, unsigned long long to, unsigned int,
                          void* context) -> int {
    Scan& s = *static_cast<Scan*>(context);
    const std::size_t at = s.blockBegin + to;
    if (at < s.from) return 0;
    if (!s.self->m_exact->LineBounded()) return s.sawEnd = true, 1;
    if (at >= s.checked.begin && at <= s.checked.end) return 0;
    s.checked = regex::LineAround(s.buf, s.n, at);
    s.result =
        s.self->m_exact->FirstWithin(s.buf, s.n, std::max(s.checked.begin, s.from), s.checked.end);
    return s.result.Found() ? 1 : 0;
  };
  const hs_error_t rc = hs_scan(m_db, scan.buf + begin, static_cast<unsigned int>(end - begin), 0,
                                static_cast<VectorscanScratch&>(scratch).scratch, onMatch, &scan);
  return rc == HS_SUCCESS || rc == HS_SCAN_TERMINATED;
}

MatchResult VectorscanMatcher::FirstOnLines(Scan& scan, MatchScratch& scratch) const {
  std::size_t begin =
      ScanStart(scan.buf, scan.from, regex::LineAround(scan.buf, scan.n, scan.from).begin, m_utf8);
  const std::size_t size = m_utf8 ? kUtf8Block : kMaxBlock;
  while (begin < scan.n || (begin == scan.n && !regex::PastLastLine(scan.buf, scan.n, begin))) {
    const std::size_t end = BlockEnd(scan.buf, scan.n, begin, size);
    if (end - begin > kMaxBlock || (m_utf8 && !regex::IsUtf8({scan.buf + begin, end - begin}))) {
      // Vectorscan's UTF-8 mode needs valid input, and a block fits in 4 GiB:
      // RE2 reads this one.
      scan.result = m_exact->FirstWithin(scan.buf, scan.n, std::max(begin, scan.from), end);
    } else if (!ScanBlock(scan, begin, end, scratch)) {
      return m_exact->FirstWithin(scan.buf, scan.n, std::max(begin, scan.from), scan.n);
    }
    if (scan.result.Found() || end >= scan.n) return scan.result;
    begin = end;
  }
  return MatchResult::None();
}

MatchResult VectorscanMatcher::FirstAcross(Scan& scan, MatchScratch& scratch) const {
  const std::size_t begin = ScanStart(scan.buf, scan.from, 0, m_utf8);
  // Only to rule a match out: where one may be, RE2 finds it.
  if (scan.n - begin > kMaxBlock ||
      (m_utf8 && !regex::IsUtf8({scan.buf + begin, scan.n - begin})) ||
      !ScanBlock(scan, begin, scan.n, scratch) || scan.sawEnd) {
    return m_exact->First(scan.buf, scan.n, scan.from, {}, nullptr);
  }
  return MatchResult::None();
}

MatchResult VectorscanMatcher::First(const char* buf, std::size_t n, std::size_t from, MatchEdges,
                                     MatchScratch* scratch) const {
  if (from > n || regex::PastLastLine(buf, n, from)) return MatchResult::None();
  std::unique_ptr<MatchScratch> local;
  if (!scratch) scratch = (local = NewScratch()).get();
  Scan scan{this, buf, n, from, 0, {1, 0}, false, MatchResult::None()};
  return m_exact->LineBounded() ? FirstOnLines(scan, *scratch) : FirstAcross(scan, *scratch);
}

}  // namespace pellora
