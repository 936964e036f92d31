#pragma once

#include <string>
#include <string_view>

namespace pellora {

// The left margin as the settings file holds it: read like C's atof (leading
// blanks, a sign, digits, a point; anything else ends the number, nothing
// gives 0) and written with six decimals, whatever the user's locale.
float ParseMargin(std::string_view text);
std::string FormatMargin(float value);

}  // namespace pellora
