/*
 * Tests a regular expression or its replacement by compiling and parsing it, keeping only the
 * error.
 */
#include "match/pattern_check.h"

#include "match/replacement.h"

namespace pellora {

std::optional<PatternError> CheckPattern(const MatchOptions& match) {
  if (!match.IsRegex()) return std::nullopt;
  return CompileMatcher(match, MatchFlavor::kLine).error;
}

std::optional<PatternError> CheckReplacement(const MatchOptions& match, std::string_view repl) {
  if (!match.IsRegex()) return std::nullopt;
  CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kLine);
  if (compiled.error) return std::nullopt;  // CheckPattern's to tell
  std::optional<PatternError> error;
  // The parsed replacement is dropped. The matcher can be dereferenced because the return above
  // has ruled out a failed compile.
  Replacement::Parse(repl, *compiled.matcher, &error);
  return error;
}

}  // namespace pellora
