#pragma once

#include "match/matcher.h"

namespace pellora {

// The matcher for a regular expression: the engine is chosen by what the
// pattern needs, a linear-time one unless back references or lookaround ask
// for backtracking (or match.pcre does).
CompiledMatcher CompileRegex(const MatchOptions& match, MatchFlavor flavor);

// The engines a regular expression may run on. kAuto is CompileRegex's
// choice; naming one engine (the tests compare them) gives a PatternError
// where that engine refuses the pattern.
enum class RegexEngine { kAuto, kVectorscan, kRe2, kPcre2 };

CompiledMatcher CompileRegexWith(const MatchOptions& match, MatchFlavor flavor, RegexEngine engine);

}  // namespace pellora
