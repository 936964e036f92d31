#pragma once

#include <optional>
#include <string>

#include "match/matcher.h"

namespace pellora {

class IPrompts;

// What the user is told of a regular expression the engines refuse ("bad
// regular expression at 7: missing )"); nothing for a literal text, which
// never fails, or a pattern that compiles.
std::optional<std::string> PatternFault(const MatchOptions& match, MatchFlavor flavor);

// PatternFault told through prompts. False when the pattern was refused:
// whatever was to run with it must not.
bool AcceptPattern(const MatchOptions& match, MatchFlavor flavor, IPrompts& prompts);

}  // namespace pellora
