#include "match/regex_syntax.h"

#include "match/regex_text.h"

namespace pellora::regex {
namespace {

// The escapes whose meaning depends on reading characters rather than bytes.
bool ReadsAnyCharacter(char escape) {
  switch (escape) {
    case 'W':
    case 'S':
    case 'D':
    case 'H':
    case 'V':
    case 'N':
    case 'P':
    case 'p':
    case 'X':
    case 'C':
    case 'R':
    case 'x':
    case 'o':
    case 'B':
      return true;
    default:
      return escape >= '0' && escape <= '7';
  }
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
    const std::size_t begin = m_at;
    if (m_inQuote) {
      if (m_p.substr(m_at, 2) == "\\E")
        m_inQuote = false, m_at += 2;
      else
        ++m_at;
      return m_p.substr(begin, m_at - begin);
    }
    const char c = m_p[m_at];
    if (c == '\\' && m_at + 1 < m_p.size()) {
      m_at += 2;
      if (m_p[m_at - 1] == 'Q') m_inQuote = true;
    } else if (m_inClass && c == '[' && m_p.substr(m_at + 1, 1) == ":") {
      const std::size_t close = m_p.find(":]", m_at + 2);
      m_at = close == std::string_view::npos ? m_p.size() : close + 2;
    } else if (!m_inClass && c == '[') {
      m_inClass = true;
      ++m_at;
      if (m_p.substr(m_at, 1) == "^") ++m_at;
      if (m_p.substr(m_at, 1) == "]") ++m_at;  // a leading ] is a member
    } else {
      if (m_inClass && c == ']') m_inClass = false;
      ++m_at;
    }
    return m_p.substr(begin, m_at - begin);
  }

 private:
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

std::string Spell(const Spelled& s, bool negated, bool inClass, PatternMode mode) {
  if (!negated) return inClass ? s.members : std::string("[") + s.members + "]";
  if (!inClass) return std::string("[^") + s.members + "]";
  return mode == PatternMode::kUtf8 ? s.utf8Rest : s.bytesRest;
}

}  // namespace

PatternMode ModeOf(std::string_view pattern) {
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
    if (item.size() == 2 && item[0] == '\\' && ReadsAnyCharacter(item[1])) {
      return PatternMode::kUtf8;
    }
  }
  return PatternMode::kBytes;
}

std::string ForRe2(std::string_view pattern, PatternMode mode) {
  const Spelled& vertical = mode == PatternMode::kUtf8 ? kVerticalUtf8 : kVerticalBytes;
  std::string out;
  out.reserve(pattern.size() + 16);
  Scanner scan(pattern);
  while (!scan.Done()) {
    const bool quoted = scan.InQuote();
    const bool inClass = scan.InClass();
    const std::string_view item = scan.Next();
    const char e = item.size() == 2 && item[0] == '\\' && !quoted ? item[1] : '\0';
    if (e == 's' || e == 'S') {
      out += Spell(kSpace, e == 'S', inClass, mode);
    } else if (e == 'v' || e == 'V') {
      out += Spell(vertical, e == 'V', inClass, mode);
    } else {
      out += item;
    }
  }
  return out;
}

bool OpensQuote(std::string_view pattern) {
  Scanner scan(pattern);
  while (!scan.Done()) scan.Next();
  return scan.InQuote();
}

}  // namespace pellora::regex
