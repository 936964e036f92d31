/*
 * Works out by brute force which lines hold the start of a hit, as the answer tests compare with.
 * The content is mapped byte by byte into t, and each offset of t is tried against the prepared
 * pattern. Line ends, columns and the returned text come from the raw content, whose offsets match
 * those of t.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/hit_lines.h"
#include "match/match.h"

namespace pellora::test {

// The lines where hits begin, found the slow way: every start tested against
// the whole content read as the scan reads it, then its line counted.
inline std::vector<HitLine> ExpectedHitLines(std::string_view content, std::string_view text,
                                             bool matchCase, bool wholeWord) {
  const ByteMap map = ByteMap::Make(true, !matchCase);
  std::string t(content);
  for (char& c : t) c = map(c);
  const Pattern p = PreparePattern(text, matchCase);
  const std::size_t m = p.prefix.size();
  auto at = [&](std::size_t i, const std::string& s) {
    // The length test comes first because compare throws when i is past the end.
    return i + s.size() <= t.size() && t.compare(i, s.size(), s) == 0;
  };
  auto begins = [&](std::size_t i) {
    if (wholeWord) {
      if (m == 0 || p.prefix.find(' ') != std::string::npos || !at(i, p.prefix)) return false;
      return (i == 0 || t[i - 1] == ' ') && (i + m == t.size() || t[i + m] == ' ');
    }
    if (p.hasGap && m > 0) {
      if (!at(i, p.prefix)) return false;
      // The gap may be 0 to p.gap bytes: with m 3 and a gap of 2, the suffix is tried at i + 3, i
      // + 4 and i + 5.
      for (std::size_t k = 0; k <= static_cast<std::size_t>(p.gap); ++k)
        if (at(i + m + k, p.suffix)) return true;
      return false;
    }
    return at(i, m > 0 ? p.prefix : p.suffix);
  };
  std::vector<HitLine> lines;
  std::size_t lineStart = 0;
  std::int64_t lineNo = 1;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i > 0 && content[i - 1] == '\n') lineStart = i, ++lineNo;
    if (i == t.size() && i > 0 && content[i - 1] == '\n') break;  // no line begins there
    if (!begins(i) || (!lines.empty() && lines.back().line == lineNo)) continue;
    std::size_t end = content.find('\n', i);
    std::size_t textEnd = end == std::string_view::npos ? content.size() : end;
    // A CR is dropped only before an LF; a last line without an LF keeps it.
    if (end != std::string_view::npos && textEnd > lineStart && content[textEnd - 1] == '\r')
      --textEnd;
    lines.push_back({lineNo, static_cast<std::int64_t>(i - lineStart) + 1,
                     std::string(content.substr(lineStart, textEnd - lineStart))});
  }
  return lines;
}

}  // namespace pellora::test
