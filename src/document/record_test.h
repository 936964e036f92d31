#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "match/match_options.h"
#include "match/matcher.h"

namespace pellora {

class RegexLineTest;

// Whether a record holds the match at a 1-based column (0: anywhere),
// prepared once for a record operation: a literal text as it stands at the
// column, a regular expression's match beginning there.
class RecordTest {
 public:
  // lineEnd: the byte a line feed became when the lines were loaded.
  RecordTest(const MatchOptions& match, int column, char lineEnd);
  ~RecordTest();

  const std::optional<PatternError>& Error() const { return m_error; }
  MatchResult::Status Test(std::string_view line);

 private:
  const MatchOptions& m_match;
  int m_column;
  std::optional<PatternError> m_error;
  std::unique_ptr<RegexLineTest> m_regex;  // null for a literal text
};

}  // namespace pellora
