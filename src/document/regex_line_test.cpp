/*
 * Runs a compiled matcher over a line, a piece joined with the line after it, or a caller's text.
 * Find and FindIn leave what they read in m_text, and Groups reads it again, so those bytes must
 * still stand when Groups is called.
 */
#include "document/regex_line_test.h"

namespace pellora {

RegexLineTest::RegexLineTest(std::shared_ptr<const Matcher> matcher, char lineEnd)
    : m_matcher(std::move(matcher)), m_scratch(m_matcher->NewScratch()), m_lineEnd(lineEnd) {}

std::string_view RegexLineTest::Body(std::string_view line) const {
  if (!line.empty() && (line.back() == '\n' || line.back() == m_lineEnd)) line.remove_suffix(1);
  return line;
}

void RegexLineTest::Read(std::string_view line, std::string_view rest) {
  if (rest.empty()) {
    m_text = Body(line);
  } else {
    // The piece keeps its last byte, since its text goes straight on into rest; only rest loses a
    // line end.
    m_joined.assign(line);
    m_joined.append(Body(rest));
    m_text = m_joined;
  }
}

MatchResult RegexLineTest::Find(std::string_view line, std::string_view rest, std::size_t from) {
  Read(line, rest);
  // For "ab" and a line feed, from 2 can still give an empty match at the end; from 3 gives none.
  if (from > m_text.size()) return MatchResult::None();
  MatchResult r = m_matcher->First(m_text.data(), m_text.size(), from, {}, m_scratch.get());
  // A match that begins in the next line is that line's.
  if (r.Found() && !rest.empty() && r.span.begin >= line.size()) return MatchResult::None();
  return r;
}

MatchResult RegexLineTest::FindIn(std::string_view text, std::size_t from) {
  m_text = text;
  return m_matcher->First(m_text.data(), m_text.size(), from, {}, m_scratch.get());
}

bool RegexLineTest::Groups(MatchSpan whole, std::vector<MatchSpan>* groups) {
  return m_matcher->Groups(m_text.data(), m_text.size(), whole, {}, groups, m_scratch.get());
}

}  // namespace pellora
