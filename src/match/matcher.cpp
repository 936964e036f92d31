/*
 * Sends a search to the regular expression compiler or to a literal matcher, and supplies the
 * defaults for matchers without groups.
 */
#include "match/matcher.h"

#include "match/literal_matcher.h"
#include "match/regex_compile.h"

namespace pellora {

bool Matcher::Groups(const char*, std::size_t, MatchSpan, MatchEdges, std::vector<MatchSpan>*,
                     MatchScratch*) const {
  // The vector is left untouched, so a caller must check the result before reading it.
  return false;
}

int Matcher::GroupNumber(std::string_view) const {
  return -1;
}

std::string DescribePatternError(const PatternError& error) {
  return "bad regular expression at " + std::to_string(error.offset) + ": " + error.message;
}

CompiledMatcher CompileMatcher(const MatchOptions& match, MatchFlavor flavor) {
  if (match.IsRegex()) return CompileRegex(match, flavor);
  return {std::make_shared<LiteralMatcher>(match, flavor), std::nullopt};
}

}  // namespace pellora
