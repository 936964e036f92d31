/*
 * Collects the lines of a file where hits begin: Read checks the descriptor, then runs a matcher
 * through the searcher into a sink that fills the caller's vector. The matchers and searcher stay
 * with the reader from one Read to the next, while the last outcome is set afresh by each.
 * ReadHitLines wraps this for a single path.
 */
#include "document/hit_lines.h"

#include <sys/stat.h>

#include <algorithm>

#include "document/scanner.h"
#include "platform/file_io.h"
#include "simd/count_byte.h"

namespace pellora {

std::size_t CountLineFeeds(const char* p, std::size_t n) {
  return simd::CountByte(p, n, '\n');
}

HitLineReader::HitLineReader(std::string_view text, bool matchCase, std::size_t chunkBytes)
    : HitLineReader(ScanLiteral(text, matchCase, false), ScanLiteral(text, matchCase, true),
                    chunkBytes) {}

// Members initialise in declaration order, so m_plain already holds the matcher when m_wholeWord
// falls back to it.
HitLineReader::HitLineReader(std::shared_ptr<const Matcher> matcher,
                             std::shared_ptr<const Matcher> wholeWordMatcher,
                             std::size_t chunkBytes)
    : m_plain(std::move(matcher)),
      m_wholeWord(wholeWordMatcher ? std::move(wholeWordMatcher) : m_plain),
      m_searcher(chunkBytes) {}

bool HitLineReader::Read(int fd, bool wholeWord, std::vector<HitLine>* lines,
                         const std::atomic<bool>* stop, std::int64_t maxBytes,
                         std::size_t maxLines) {
  lines->clear();
  // Stands when a check below returns early, so LastOutcome does not show the previous file's
  // result.
  m_last = ScanOutcome::kFailed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A negative maxBytes counts as 0; 500 bytes with maxBytes 200 gives 200.
  const std::int64_t length =
      std::min(static_cast<std::int64_t>(st.st_size), std::max<std::int64_t>(maxBytes, 0));
  m_last = ScanOutcome::kMiss;
  if (maxLines == 0) return true;
  HitLineSink sink(lines, &m_drain, stop, maxLines);
  m_last = m_searcher.Search(wholeWord ? m_wholeWord : m_plain, {fd, 0, length}, sink);
  if (m_last != ScanOutcome::kFailed) return true;
  // A failed read drops the lines still held here.
  lines->clear();
  return false;
}

std::vector<HitLine> ReadHitLines(const std::string& path, const MatchOptions& match,
                                  std::size_t maxLines, std::size_t maxBytes) {
  const UniqueFd fd = OpenRegularFile(path);
  std::vector<HitLine> lines;
  if (!fd || maxLines == 0) return lines;
  const CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kFileScan);
  if (!compiled.matcher) return lines;
  HitLineReader reader(compiled.matcher);
  if (!reader.Read(fd.Get(), match.wholeWord, &lines, nullptr, static_cast<std::int64_t>(maxBytes),
                   maxLines))
    return {};
  return lines;
}

}  // namespace pellora
