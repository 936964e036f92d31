/*
 * Answers questions about a regular expression's source text before an engine gets it: whether to
 * read characters or bytes, how to spell it for RE2, which literals to look for first, and whether
 * its matches depend on line or text edges. Most of this walks the pattern with Scanner, whose
 * quote and class state callers sample before each Next(), since that call may change it. The edge
 * and whole-text checks use the coarser AnyItem, which knows only escape pairs. Nothing is kept
 * between calls.
 */
#include "match/regex_syntax.h"

#include <initializer_list>
#include <vector>

#include "match/regex_text.h"

namespace pellora::regex {
namespace {

// The escapes whose meaning depends on reading characters rather than bytes.
bool ReadsAnyCharacter(char escape) {
  // Reading bytes, \h and \v hold 0x85 and 0xA0, which in UTF-8 are parts
  // of letters.
  static constexpr std::string_view kEscapes = "WSDHVNPpXCRxoBhv01234567";
  // Hex and octal escapes count because they can name a character beyond ASCII: \x{e9} is one byte
  // when reading bytes but two in UTF-8 text.
  return kEscapes.find(escape) != std::string_view::npos;
}

// Walks a pattern once, telling quoted text, escapes and class brackets apart.
class Scanner {
 public:
  explicit Scanner(std::string_view pattern) : m_p(pattern) {}

  bool Done() const { return m_at >= m_p.size(); }
  bool InClass() const { return m_inClass; }
  bool InQuote() const { return m_inQuote; }
  // The next item: an escape "\c", a POSIX class "[:..:]" in a class, or one byte.
  std::string_view Next() {
    // Call only while Done() is false, as the byte at m_at is read unchecked. Each call moves on
    // by at least one byte, so loops over Done() end.
    const std::size_t begin = m_at;
    if (m_inQuote) {
      // Inside a quote only \E has a meaning. It is returned as part of the quote, so a caller
      // that sampled InQuote() first skips it with the quoted text.
      if (m_p.substr(m_at, 2) == "\\E")
        m_inQuote = false, m_at += 2;
      else
        ++m_at;
      return m_p.substr(begin, m_at - begin);
    }
    const char c = m_p[m_at];
    if (c == '\\' && m_at + 1 < m_p.size()) {
      m_at += 2;
      // A quote may open inside a class. m_inClass then stays set, and a ] within the quote does
      // not close the class.
      if (m_p[m_at - 1] == 'Q') m_inQuote = true;
    } else if (m_inClass && c == '[' && m_p.substr(m_at + 1, 1) == ":") {
      // Without a closing :] the item takes the rest of the pattern.
      const std::size_t close = m_p.find(":]", m_at + 2);
      m_at = close == std::string_view::npos ? m_p.size() : close + 2;
    } else if (!m_inClass && c == '[') {
      m_inClass = true;
      ++m_at;
      // The ^ must be passed before the ] is tested: "[^]a]" gives the items "[^]", "a" and "]".
      if (m_p.substr(m_at, 1) == "^") ++m_at;
      if (m_p.substr(m_at, 1) == "]") ++m_at;  // a leading ] is a member
    } else {
      if (m_inClass && c == ']') m_inClass = false;
      ++m_at;
    }
    return m_p.substr(begin, m_at - begin);
  }

 private:
  // Only a view: the pattern must outlive the scanner and the items it returns.
  std::string_view m_p;
  std::size_t m_at = 0;
  bool m_inClass = false;
  bool m_inQuote = false;
};

// PCRE's \s and \v as members of a class, and their complements.
struct Spelled {
  const char* members;
  const char* utf8Rest;   // the complement, reading characters
  const char* bytesRest;  // the complement, reading bytes
};
constexpr Spelled kSpace = {"\\t\\n\\x0b\\f\\r ", "\\x00-\\x08\\x0e-\\x1f\\x21-\\x{10ffff}",
                            "\\x00-\\x08\\x0e-\\x1f\\x21-\\xff"};
constexpr Spelled kVerticalUtf8 = {"\\n\\x0b\\f\\r\\x{85}\\x{2028}\\x{2029}",
                                   "\\x00-\\x09\\x0e-\\x84\\x{86}-\\x{2027}\\x{202a}-\\x{10ffff}",
                                   ""};
constexpr Spelled kVerticalBytes = {"\\n\\x0b\\f\\r\\x85", "", "\\x00-\\x09\\x0e-\\x84\\x86-\\xff"};
constexpr Spelled kHorizontalUtf8 = {
    "\\t \\x{a0}\\x{1680}\\x{180e}\\x{2000}-\\x{200a}\\x{202f}\\x{205f}\\x{3000}",
    "\\x00-\\x08\\x0a-\\x1f\\x21-\\x{9f}\\x{a1}-\\x{167f}\\x{1681}-\\x{180d}\\x{180f}-\\x{1fff}"
    "\\x{200b}-\\x{202e}\\x{2030}-\\x{205e}\\x{2060}-\\x{2fff}\\x{3001}-\\x{10ffff}",
    ""};
constexpr Spelled kHorizontalBytes = {"\\t \\xa0", "",
                                      "\\x00-\\x08\\x0a-\\x1f\\x21-\\x9f\\xa1-\\xff"};

std::string Spell(const Spelled& s, bool negated, bool inClass, PatternMode mode) {
  if (!negated) return inClass ? s.members : std::string("[") + s.members + "]";
  // Within a class a negated set cannot be nested, so the complement is written out as ranges
  // instead: reading bytes, [\Sa] becomes [\x00-\x08\x0e-\x1f\x21-\xffa].
  if (!inClass) return std::string("[^") + s.members + "]";
  return mode == PatternMode::kUtf8 ? s.utf8Rest : s.bytesRest;
}

}  // namespace

PatternMode ModeOf(std::string_view pattern) {
  // Bytes beyond ASCII settle the mode at once; only ASCII patterns are scanned. There foo\d+
  // stays with bytes, while foo.* needs UTF-8.
  if (!IsAscii(pattern)) return IsUtf8(pattern) ? PatternMode::kUtf8 : PatternMode::kBytes;
  Scanner scan(pattern);
  while (!scan.Done()) {
    const bool quoted = scan.InQuote();
    const bool wasInClass = scan.InClass();
    const std::string_view item = scan.Next();
    if (quoted) continue;
    if (item == "." && !wasInClass) return PatternMode::kUtf8;
    if (!wasInClass && item.size() > 1 && item[0] == '[' && item[1] == '^') {
      return PatternMode::kUtf8;
    }
    if (wasInClass && item.substr(0, 3) == "[:^") return PatternMode::kUtf8;
    if (item.size() == 2 && item[0] == '\\' && ReadsAnyCharacter(item[1])) {
      return PatternMode::kUtf8;
    }
  }
  return PatternMode::kBytes;
}

std::string ForRe2(std::string_view pattern, PatternMode mode) {
  const bool utf8 = mode == PatternMode::kUtf8;
  // The sets differ by mode because U+2028 and the like cannot be a single byte. The members of \s
  // are all ASCII, so one table serves both modes.
  const Spelled& vertical = utf8 ? kVerticalUtf8 : kVerticalBytes;
  const Spelled& horizontal = utf8 ? kHorizontalUtf8 : kHorizontalBytes;
  std::string out;
  out.reserve(pattern.size() + 16);
  Scanner scan(pattern);
  while (!scan.Done()) {
    const bool quoted = scan.InQuote();
    const bool inClass = scan.InClass();
    const std::string_view item = scan.Next();
    // The scanner returns escapes whole, so in \\s the escaped backslash is one item and the s
    // after it is copied unchanged.
    const char e = item.size() == 2 && item[0] == '\\' && !quoted ? item[1] : '\0';
    if (e == 's' || e == 'S') {
      out += Spell(kSpace, e == 'S', inClass, mode);
    } else if (e == 'v' || e == 'V') {
      out += Spell(vertical, e == 'V', inClass, mode);
    } else if (e == 'h' || e == 'H') {
      out += Spell(horizontal, e == 'H', inClass, mode);
    } else {
      out += item;
    }
  }
  return out;
}

namespace {

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view prefix : prefixes) {
    if (text.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

// "(?i-m)", "(?-s:": a group of settings that turns some off.
bool UnsetsFlags(std::string_view rest) {
  if (rest.substr(0, 2) != "(?") return false;
  std::size_t i = 2;
  while (i < rest.size() &&
         ((rest[i] >= 'a' && rest[i] <= 'z') || (rest[i] >= 'A' && rest[i] <= 'Z'))) {
    ++i;
  }
  // Turning off any flag counts, not just m: (?-i) answers true as well. A named group stops at
  // its < and answers false.
  return i < rest.size() && (rest[i] == '-' || rest[i] == '^');
}

// Reads the pattern plainly, escapes as pairs; true when found says so of
// an escape's letter or of the text where a construct begins.
template <typename Escape, typename Construct>
bool AnyItem(std::string_view pattern, Escape escape, Construct construct) {
  // Quotes and classes are not tracked, so \Q(?!\E counts as a lookahead. The callers then answer
  // as if it were one: NamesTextEdges may say true, LineMatchesShowInWholeText false.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\') {
      if (i + 1 < pattern.size() && escape(pattern[i + 1])) return true;
      ++i;
    } else if (construct(pattern.substr(i))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool NamesTextEdges(std::string_view pattern) {
  return AnyItem(
      pattern, [](char e) { return e == 'A' || e == 'z' || e == 'Z' || e == 'G'; },
      [](std::string_view rest) { return UnsetsFlags(rest); });
}

bool LineMatchesShowInWholeText(std::string_view pattern) {
  if (NamesTextEdges(pattern)) return false;
  return !AnyItem(
      pattern, [](char e) { return e == 'K' || e == 'R' || e == 'X'; },
      [](std::string_view rest) {
        // In a++ the first + is followed by another, so it counts. In a\++ the escaped + is
        // skipped with its backslash and the single + left does not.
        if (rest.size() >= 2 && std::string_view("*+?}").find(rest[0]) != std::string_view::npos &&
            rest[1] == '+') {
          return true;  // a possessive repeat
        }
        // Relative calls such as (?-1) were already caught by NamesTextEdges, which takes the
        // minus for an unset flag.
        if (rest.size() >= 3 && rest.substr(0, 2) == "(?" && rest[2] >= '0' && rest[2] <= '9') {
          return true;  // a call of a group
        }
        // For example, foo(?!\s*bar) matches the line "foo" on its own, but over "foo\nbar" the
        // \s* crosses the line feed, finds bar and the match is lost.
        return StartsWithAny(rest,
                             {"(?!", "(?<!", "(*", "(?>", "(?(", "(?R", "(?&", "(?P>", "(?+"});
      });
}

std::vector<std::string> RequiredLiterals(std::string_view pattern) {
  // Inline settings could change how the letters after them match, and the loop below does not
  // check for quotes, so it would take quoted metacharacters for operators.
  if (pattern.find("(?") != std::string_view::npos ||
      pattern.find("\\Q") != std::string_view::npos) {
    return {};
  }
  std::vector<std::string> branches;
  static constexpr std::string_view kMeta = "\\.[](){}*+?|^$# \t\n\r\f\v";
  std::string best, run;
  const auto endRun = [&] {
    // On equal length the earlier run stays: "foo bar" gives "foo", as a space ends a run too.
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  int depth = 0;
  bool inBounds = false;  // the {m,n} of a repeat
  Scanner scan(pattern);
  while (!scan.Done()) {
    const bool inClass = scan.InClass();
    const std::string_view item = scan.Next();
    if (inBounds) {
      // A { that opens no bounds is a plain byte: beyond this reading.
      if (item.size() != 1 ||
          (item[0] != ',' && item[0] != '}' && (item[0] < '0' || item[0] > '9'))) {
        return {};
      }
      // The digits of the bounds stay out of the runs: abc{12}def leaves "ab" and "def", and "def"
      // wins as the longer.
      inBounds = item != "}";
      continue;
    }
    // Both states are needed: the opening bracket shows only in the state after Next(), the
    // closing one only in the state before.
    if (inClass || scan.InClass()) {  // a class, its brackets too
      endRun();
      continue;
    }
    const char c = item[0];
    if (item.size() == 1 && (c == '*' || c == '+' || c == '?' || c == '{')) {
      // The character the repeat applies to (all its bytes, in UTF-8).
      while (!run.empty() && (static_cast<unsigned char>(run.back()) & 0xC0) == 0x80)
        run.pop_back();
      // A repeat may allow zero copies, so abcd* keeps only "abc". With + the character is dropped
      // as well.
      if (!run.empty()) run.pop_back();
      endRun();
      inBounds = c == '{';
    } else if (item.size() == 1 && c == '|' && depth == 0) {
      endRun();
      branches.push_back(std::move(best));
      // A moved-from string has no specified content, so it is cleared before the next branch
      // compares lengths with it.
      best.clear();
    } else if (item.size() == 1 && kMeta.find(c) == std::string_view::npos && depth == 0) {
      run += c;
    } else {
      endRun();
      if (item.size() == 1 && c == '(') ++depth;
      if (item.size() == 1 && c == ')') --depth;
    }
  }
  endRun();
  if (inBounds) return {};
  branches.push_back(std::move(best));
  for (const std::string& literal : branches) {
    // One short branch voids the whole list: for foo|ab, a search limited to lines holding "foo"
    // would pass over those with only "ab". On an empty list Re2Matcher reads the text without
    // this filter.
    if (literal.size() < 3) return {};
  }
  return branches;
}

bool OpensQuote(std::string_view pattern) {
  Scanner scan(pattern);
  while (!scan.Done()) scan.Next();
  // The state left at the end is the answer: true for \Qab, false for \Qab\E and for \\Q, where
  // the backslash is itself escaped.
  return scan.InQuote();
}

}  // namespace pellora::regex
