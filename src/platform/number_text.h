#pragma once

#include <string_view>

namespace pellora {

// Reads an integer the way C's atoi does: blanks and tabs skipped, an optional
// sign, then digits up to the first other character; no digits give 0. Values
// beyond the range of int are held at its ends.
int ParseLeadingInt(std::string_view text);

}  // namespace pellora
