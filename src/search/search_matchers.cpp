/*
 * Compiles the pattern twice, as asked and with Whole Words flipped, so either form is at hand
 * during a search.
 */
#include "search/search_matchers.h"

namespace pellora {

SearchMatchers::SearchMatchers(MatchOptions match) {
  const bool wholeWordFirst = match.wholeWord;
  CompiledMatcher first = CompileMatcher(match, MatchFlavor::kFileScan);
  match.wholeWord = !wholeWordFirst;
  CompiledMatcher other = CompileMatcher(match, MatchFlavor::kFileScan);
  // When both fail, the error of the form asked for wins.
  fault = first.error ? first.error : other.error;
  if (fault) return;
  plain = wholeWordFirst ? other.matcher : first.matcher;
  wholeWord = wholeWordFirst ? first.matcher : other.matcher;
}

}  // namespace pellora
