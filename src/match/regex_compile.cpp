#include "match/regex_compile.h"

namespace pellora {

// Until the engines are linked, every regular expression is refused.
CompiledMatcher CompileRegex(const MatchOptions&, MatchFlavor) {
  return {nullptr, PatternError{"regular expressions are not available", 0}};
}

}  // namespace pellora
