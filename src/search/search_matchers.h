#pragma once

#include <memory>
#include <optional>

#include "match/matcher.h"

namespace pellora {

// The search's matchers, compiled once and shared by every worker: Whole
// Words may be flipped while the search runs.
struct SearchMatchers {
  // fault tells why the pattern was refused; the matchers are null then.
  explicit SearchMatchers(MatchOptions match);

  std::shared_ptr<const Matcher> plain;
  std::shared_ptr<const Matcher> wholeWord;
  std::optional<PatternError> fault;
};

}  // namespace pellora
