#pragma once

#include <optional>
#include <string_view>

#include "match/matcher.h"

namespace pellora {

// Why a find of match cannot start, or nullopt: a literal text never fails,
// a regular expression may not compile. Asked before anything is read, so
// the fault is shown at once (DescribePatternError).
std::optional<PatternError> CheckPattern(const MatchOptions& match);

// Whether repl names only groups the regular expression has
// (DescribeReplacementError); nullopt for a literal find, which takes its
// replacement as it stands, and for a pattern CheckPattern refuses.
std::optional<PatternError> CheckReplacement(const MatchOptions& match, std::string_view repl);

}  // namespace pellora
