// Checks the chunked file scan and the finder against a plain reading of the
// whole-text rule: byte by byte, or by Unicode folding for a text that asks
// for it. Input: flags, chunk size, search text length, search text, file
// content.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/match/fold_reference.h"
#include "document/hit_lines.h"
#include "document/scanner.h"
#include "match/finder.h"
#include "match/fold_pattern.h"
#include "match/match.h"
#include "match/matcher.h"
#include "platform/ansi_upper.h"

namespace {

using pellora::kAnsiUpper;
constexpr std::size_t npos = std::string_view::npos;

// Traps instead of using assert, so a mismatch stops the run in builds with NDEBUG too.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A search text taken apart: p is the prefix, s the suffix that must follow it. s and gap are
// filled only together with hasGap; otherwise s stays empty and gap 0.
struct SimplePattern {
  std::string p, s;
  bool hasGap = false;
  int gap = 0;
};

// Upper-cases first when case is ignored, so prefix and suffix both compare directly with content
// folded through the same table.
SimplePattern Prepare(std::string text, bool matchCase) {
  SimplePattern r;
  if (!matchCase)
    for (char& c : text) c = static_cast<char>(kAnsiUpper[static_cast<std::uint8_t>(c)]);
  // The first \[ makes the whole text literal: only that backslash is dropped, and no later
  // bracket is read as a gap.
  std::size_t esc = text.find("\\[");
  if (esc != npos) {
    r.p = text.substr(0, esc) + text.substr(esc + 1);
    return r;
  }
  std::size_t o = text.find('['), c = text.find(']');
  // At most two characters fit between the brackets. AB[12]CD has c - o = 3 and goes on; AB[100]CD
  // has 4 and is searched for as it stands.
  if (o == npos || c == npos || c < o || c - o > 3) {
    r.p = text;
    return r;
  }
  std::string inner = text.substr(o + 1, c - o - 1);
  std::size_t i = 0;
  while (i < inner.size() && (inner[i] == ' ' || inner[i] == '\t')) ++i;
  int sign = 1;
  if (i < inner.size() && (inner[i] == '-' || inner[i] == '+')) sign = inner[i++] == '-' ? -1 : 1;
  int num = 0;
  while (i < inner.size() && inner[i] >= '0' && inner[i] <= '9') num = num * 10 + inner[i++] - '0';
  num *= sign;
  r.p = text.substr(0, o);
  // AB[12]CD gives prefix AB, gap 12, suffix CD. A number outside 1 to 80, as in AB[0]CD or
  // AB[-5]CD, leaves the prefix AB alone and drops what follows the bracket.
  if (num >= 1 && num <= 80) {
    r.hasGap = true;
    r.gap = num;
    r.s = text.substr(c + 1);
  }
  return r;
}

// Expects t already normalised by the caller, with control bytes turned to spaces, so tabs and
// line ends separate words as well.
bool WholeTextHit(const std::string& t, const SimplePattern& pat, bool wholeWord) {
  std::size_t first = t.find(pat.p);
  if (first == npos) return false;
  // A whole word is a run between spaces equal to the prefix; gap and suffix play no part. An
  // empty prefix, or one holding a space, never equals such a run.
  if (wholeWord) {
    std::size_t i = 0;
    while (i < t.size()) {
      while (i < t.size() && t[i] == ' ') ++i;
      std::size_t j = i;
      while (j < t.size() && t[j] != ' ') ++j;
      if (j > i && t.compare(i, j - i, pat.p) == 0) return true;
      i = j;
    }
    return false;
  }
  if (!pat.hasGap) return true;
  for (std::size_t cur = first; cur != npos; cur = t.find(pat.p, cur + 1)) {
    std::size_t start = cur + pat.p.size();
    // The suffix may start up to gap bytes after the prefix. With gap 2 and suffix CD the window
    // is 4 bytes: ABxxCD hits, ABxxxCD shows only xxxC and fails. The search then resumes one byte
    // on, so overlapping prefixes count.
    std::size_t w = std::min(t.size() - start, pat.gap + pat.s.size());
    if (t.substr(start, w).find(pat.s) != npos) return true;
  }
  return false;
}

// The expected positions come from the needle as given, searched in mapped text, so a needle byte
// the map never yields must not be found.
void CheckFinder(std::string_view needle, std::string_view raw, bool blank, bool fold) {
  pellora::ByteMap map = pellora::ByteMap::Make(blank, fold);
  std::string t(raw);
  for (char& c : t) c = map(c);
  pellora::Finder finder(needle, map);
  std::size_t want = t.find(needle);
  for (int k = 0; k < 64; ++k) {
    // Stepping one past the last hit covers overlapping hits. An empty needle hits at every
    // position, and finally from lies one past the end, where nothing may be found.
    std::size_t from = k == 0 ? 0 : want + 1;
    if (k > 0) want = t.find(needle, from);
    Check(finder.Find(raw.data(), raw.size(), from) == want);
    if (want == npos) break;
  }
}

// One in-memory file, created on first use, serves every input in the process.
int ContentFd() {
  static int fd = memfd_create("hit_test_fuzz", MFD_CLOEXEC);
  return fd;
}

bool ScanContent(std::string_view content, std::string_view text, bool matchCase, bool wholeWord,
                 std::size_t chunk) {
  int fd = ContentFd();
  // Emptying the file first keeps the tail of a longer earlier input out of this one.
  Check(fd >= 0 && ftruncate(fd, 0) == 0);
  Check(pwrite(fd, content.data(), content.size(), 0) == static_cast<ssize_t>(content.size()));
  // pwrite leaves the file offset alone, so it is set back to the start, wherever an earlier scan
  // left it.
  Check(lseek(fd, 0, SEEK_SET) == 0);
  return pellora::FileScanner(text, matchCase, chunk).ScanFd(fd, wholeWord);
}

// The hit lines of the content ScanContent last wrote, read in chunks of
// the same size: a file gives lines exactly when the scan calls it a hit.
bool HitLinesFound(std::string_view text, bool matchCase, bool wholeWord, std::size_t chunk) {
  std::vector<pellora::HitLine> lines;
  Check(pellora::HitLineReader(text, matchCase, chunk).Read(ContentFd(), wholeWord, &lines));
  return !lines.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const bool matchCase = data[0] & 1;
  const bool wholeWord = data[0] & 2;
  // Little-endian, giving 1 to 300: bytes 2C 01 make 300, hence chunk 1. Small chunks let matches
  // straddle chunk edges.
  const std::size_t chunk = 1 + (data[1] | data[2] << 8) % 300;
  std::size_t textLen = std::min<std::size_t>((data[3] | data[4] << 8) % 601, size - 5);
  std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  std::string text(rest.substr(0, textLen));
  std::string_view content = rest.substr(textLen);

  SimplePattern pat = Prepare(text, matchCase);
  pellora::Pattern prepared = pellora::PreparePattern(text, matchCase);
  Check(prepared.prefix == pat.p && prepared.hasGap == pat.hasGap);
  Check(!pat.hasGap || (prepared.suffix == pat.s && prepared.gap == pat.gap));

  // Prepared with case kept, so the choice of Unicode folding is made on the text before any
  // upper-casing.
  const pellora::Pattern raw = pellora::PreparePattern(text, true);
  const bool unicode = !matchCase && pellora::FoldPattern::Applies(raw);
  std::string t(content);
  for (char& c : t) {
    std::uint8_t b = static_cast<std::uint8_t>(c);
    if (b < 0x20) b = 0x20;
    c = static_cast<char>(matchCase ? b : kAnsiUpper[b]);
  }
  const bool want = unicode ? pellora::test::RefFirst(content, text, wholeWord, true).begin != npos
                            : WholeTextHit(t, pat, wholeWord);
  Check(ScanContent(content, text, matchCase, wholeWord, chunk) == want);
  // Relies on the content the scan just above left in the file.
  Check(HitLinesFound(text, matchCase, wholeWord, chunk) == want);
  // The answer must not depend on the chunk size.
  Check(ScanContent(content, text, matchCase, wholeWord, pellora::FileScanner::kDefaultChunk) ==
        want);

  if (unicode) {
    // The viewer's line test: the first occurrence of the prefix on a hit line.
    const pellora::MatchOptions match{text, false, wholeWord};
    const auto line = pellora::CompileMatcher(match, pellora::MatchFlavor::kLine).matcher;
    const auto r = line->First(content.data(), content.size(), 0, {}, nullptr);
    const auto ref = pellora::test::RefFirst(content, text, wholeWord, false);
    // When found, both ends must agree with the reference; when not, the reference must have found
    // nothing either.
    Check(r.Found() ? r.span.begin == ref.begin && r.span.end == ref.end : ref.begin == npos);
  }
  CheckFinder(pat.p, content, true, !matchCase);
  CheckFinder(text, content, false, !matchCase);
  return 0;
}
