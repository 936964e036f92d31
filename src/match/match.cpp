/*
 * Finds a literal text in a line, with optional gap, whole-word and case rules. PreparePattern
 * folds and splits the text once, and HitTest then compares plain bytes, so its caller must fold
 * the line the same way. The functions that take raw text fold while comparing instead: through
 * AnsiUpperChar, or through FoldedMatchEnd where the text folds by Unicode and a match may differ
 * from it in length.
 */
#include "match/match.h"

#include <algorithm>

#include "match/fold_compare.h"
#include "match/literal_walk.h"
#include "platform/ansi_upper.h"
#include "platform/number_text.h"

namespace pellora {
namespace {

constexpr char kBlank = ' ';
constexpr int kMaxGap = 80;

bool FoldedEqual(char a, char b) {
  return AnsiUpperChar(a) == AnsiUpperChar(b);
}

// Position of needle in hay from `from` on, comparing through the fold when asked.
std::size_t FindIn(std::string_view hay, std::string_view needle, std::size_t from, bool fold) {
  if (!fold) return hay.find(needle, from);
  if (from > hay.size()) return std::string_view::npos;
  auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(),
                        needle.end(), FoldedEqual);
  // std::search gives hay.end() for a miss and also for an empty needle found at the end, so only
  // a needle with bytes counts as missed there.
  if (it == hay.end() && !needle.empty()) return std::string_view::npos;
  return static_cast<std::size_t>(it - hay.begin());
}

std::size_t FirstWholeWord(std::string_view t, std::string_view p, bool fold) {
  // A token holds no blank, so a text with one can never equal a token.
  if (p.empty() || p.find(kBlank) != std::string_view::npos) return std::string_view::npos;
  for (std::size_t i = FindIn(t, p, 0, fold); i != std::string_view::npos;
       i = FindIn(t, p, i + 1, fold)) {
    bool left = i == 0 || t[i - 1] == kBlank;
    // The match lies inside t, so i + p.size() is at most t.size(); testing for the end first
    // keeps the index in bounds.
    bool right = i + p.size() == t.size() || t[i + p.size()] == kBlank;
    if (left && right) return i;
  }
  return std::string_view::npos;
}

bool WholeWordIn(std::string_view t, std::string_view p, bool fold) {
  return FirstWholeWord(t, p, fold) != std::string_view::npos;
}

// A text found by Unicode folding, tried at every byte: for the record
// operations and the replacement's word, which prepare nothing per line.
struct FoldedText {
  std::string_view text;
};

Occurrence FindIn(FoldedText f, const char* buf, std::size_t n, std::size_t from) {
  for (std::size_t i = from; i < n; ++i)
    if (std::size_t end = FoldedMatchEnd(buf, n, i, f.text, false); end != std::string_view::npos)
      return {i, end};
  return {};
}

bool FoldsUnicode(std::string_view text, bool matchCase) {
  return !matchCase && FoldsByUnicode(text);
}

std::size_t FoldedWholeWord(std::string_view t, std::string_view p) {
  if (p.find(kBlank) != std::string_view::npos) return std::string_view::npos;
  // Maps each byte to itself, so only a real space bounds a word here; a tab does not.
  static const ByteMap kLineBytes = ByteMap::Make(false, false);
  return FirstWholeWord(FoldedText{p}, kLineBytes, t.data(), t.size(), 0, true, true).begin;
}

}  // namespace

std::size_t WholeWordAt(std::string_view t, std::string_view p, bool matchCase) {
  if (FoldsUnicode(p, matchCase)) return FoldedWholeWord(t, p);
  return FirstWholeWord(t, p, !matchCase);
}

void ParseGap(std::string& p, std::string& s, bool* hasGap, int* gap) {
  *hasGap = false;
  *gap = 0;
  s.clear();
  // The escape wins over a gap: 'a\[5]b' becomes the literal 'a[5]b', and no later bracket is
  // read.
  std::size_t escape = p.find("\\[");
  if (escape != std::string::npos) {
    p.erase(escape, 1);
    return;
  }
  std::size_t open = p.find('[');
  std::size_t close = p.find(']');
  if (open == std::string::npos || close == std::string::npos) return;
  // At most two characters fit between the brackets: in 'ab[12]cd' these stand at 2 and 5, a
  // distance of 3.
  if (close < open || close - open > 3) return;
  int n = ParseLeadingInt(std::string_view(p).substr(open + 1, close - open - 1));
  std::string tail = p.substr(close + 1);
  p.resize(open);
  if (n < 1 || n > kMaxGap) return;
  s = std::move(tail);
  *hasGap = true;
  *gap = n;
}

Pattern PreparePattern(std::string_view text, bool matchCase) {
  Pattern pattern;
  pattern.prefix.assign(text);
  // Folding comes before the cut, so prefix and suffix are both in upper case.
  if (!matchCase) AnsiUpper(pattern.prefix.data(), pattern.prefix.size());
  ParseGap(pattern.prefix, pattern.suffix, &pattern.hasGap, &pattern.gap);
  return pattern;
}

bool CheckGap(std::string_view t, std::size_t hit, std::string_view p, std::string_view s,
              int gap) {
  // The window has room for the whole suffix at its furthest start: a gap of 5 and a suffix of 2
  // bytes give 7, so the suffix may begin 0 to 5 bytes past the prefix.
  const std::size_t wMax = static_cast<std::size_t>(std::max(gap, 0)) + s.size();
  for (std::size_t cur = hit; cur != std::string_view::npos && cur <= t.size();
       cur = t.find(p, cur + 1)) {
    std::size_t start = std::min(cur + p.size(), t.size());
    std::size_t w = std::min(t.size() - start, wMax);
    if (t.substr(start, w).find(s) != std::string_view::npos) return true;
  }
  return false;
}

bool CheckWholeWord(std::string_view t, std::string_view p) {
  return WholeWordIn(t, p, false);
}

std::size_t HitTest(std::string_view t, const Pattern& p, bool wholeWord) {
  // The offset returned is the first occurrence's even when a later one meets the rule: 'car' as a
  // whole word in 'cart car' gives 0, not 5. With wholeWord set, the gap is not tested.
  std::size_t first = t.find(p.prefix);
  if (first == std::string_view::npos) return first;
  bool found = true;
  if (wholeWord)
    found = CheckWholeWord(t, p.prefix);
  else if (p.hasGap)
    found = CheckGap(t, first, p.prefix, p.suffix, p.gap);
  return found ? first : std::string_view::npos;
}

// The column test where the text folds by Unicode rules: the letters at the
// column may take more or fewer bytes than the text's.
bool FoldedAtColumn(std::string_view line, const MatchOptions& match, int column) {
  const std::string_view text = match.text;
  if (column < 1) {
    if (match.wholeWord) return FoldedWholeWord(line, text) != std::string_view::npos;
    return FindIn(FoldedText{text}, line.data(), line.size(), 0).begin != std::string_view::npos;
  }
  const std::size_t start = static_cast<std::size_t>(column) - 1;
  if (FoldedMatchEnd(line.data(), line.size(), start, text, false) == std::string_view::npos)
    return false;
  // The candidate is the match alone: a word of it when the text holds no blank.
  return !match.wholeWord || text.find(kBlank) == std::string_view::npos;
}

std::size_t LiteralLengthAt(std::string_view line, std::size_t column, const MatchOptions& match) {
  if (!FoldsUnicode(match.text, match.matchCase)) return match.text.size();
  const std::size_t end = FoldedMatchEnd(line.data(), line.size(), column, match.text, false);
  return end == std::string_view::npos ? match.text.size() : end - column;
}

bool MatchAtColumn(std::string_view line, const MatchOptions& match, int column) {
  if (FoldsUnicode(match.text, match.matchCase)) return FoldedAtColumn(line, match, column);
  const std::string_view text = match.text;
  const bool fold = !match.matchCase;
  std::string_view candidate = line;
  if (column >= 1) {
    std::size_t start = static_cast<std::size_t>(column) - 1;
    // The candidate is never longer than the text, so it can match only as a whole: column 3 of
    // 'abcd' with text 'cd' cuts out 'cd'. A column past the end leaves an empty candidate.
    candidate = start < line.size() ? line.substr(start, text.size()) : std::string_view();
  }
  if (FindIn(candidate, text, 0, fold) == std::string_view::npos) return false;
  return !match.wholeWord || WholeWordIn(candidate, text, fold);
}

ByteMap ByteMap::Make(bool blankControls, bool foldCase) {
  ByteMap m{};
  for (int x = 0; x < 256; ++x) {
    std::uint8_t v = static_cast<std::uint8_t>(x);
    // Blanking comes before the case lookup, so tabs and line ends come out as the blank that
    // bounds a word.
    if (blankControls && v < 0x20) v = 0x20;
    m.map[x] = foldCase ? kAnsiUpper[v] : v;
  }
  return m;
}

}  // namespace pellora
