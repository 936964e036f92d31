/*
 * Tests a pattern by compiling it with the flavor the caller will match with, and turns a compile
 * error into a message. A literal text returns before any compiling.
 */
#include "dialogs/pattern_check.h"

#include "platform/prompts.h"

namespace pellora {

std::optional<std::string> PatternFault(const MatchOptions& match, MatchFlavor flavor) {
  if (!match.IsRegex()) return std::nullopt;
  const CompiledMatcher compiled = CompileMatcher(match, flavor);
  if (!compiled.error) return std::nullopt;
  return DescribePatternError(*compiled.error);
}

bool AcceptPattern(const MatchOptions& match, MatchFlavor flavor, IPrompts& prompts) {
  std::optional<std::string> fault = PatternFault(match, flavor);
  if (!fault) return true;
  prompts.Tell(std::move(*fault));
  return false;
}

}  // namespace pellora
