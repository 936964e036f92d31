#pragma once

#include "match/matcher.h"

namespace pellora {

// The matcher for a regular expression: the engine is chosen by what the
// pattern needs, a linear-time one unless back references or lookaround ask
// for backtracking (or match.pcre does).
CompiledMatcher CompileRegex(const MatchOptions& match, MatchFlavor flavor);

}  // namespace pellora
