/*
 * Tests one record at a time for a match at a column. A literal goes to MatchAtColumn; a regular
 * expression is compiled once in the constructor and tried through RegexLineTest.
 */
#include "document/record_test.h"

#include "document/regex_line_test.h"
#include "match/match.h"

namespace pellora {

RecordTest::RecordTest(const MatchOptions& match, int column, char lineEnd)
    : m_match(match), m_column(column) {
  if (!match.IsRegex()) return;
  CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kLine);
  m_error = compiled.error;
  // Without a matcher m_regex stays null and Test takes the literal branch, so Error() is to be
  // read first.
  if (compiled.matcher) m_regex = std::make_unique<RegexLineTest>(compiled.matcher, lineEnd);
}

RecordTest::~RecordTest() = default;

MatchResult::Status RecordTest::Test(std::string_view line) {
  using Status = MatchResult::Status;
  if (!m_regex) return MatchAtColumn(line, m_match, m_column) ? Status::kFound : Status::kNone;
  // Column 5 starts the search at offset 4; column 0 starts at 0.
  const std::size_t from = m_column >= 1 ? static_cast<std::size_t>(m_column) - 1 : 0;
  const MatchResult r = m_regex->Find(line, {}, from);
  // The leftmost match from the column on begins there when any does.
  if (r.Found() && m_column >= 1 && r.span.begin != from) return Status::kNone;
  return r.status;
}

}  // namespace pellora
