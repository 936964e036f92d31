#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellora {

// "1 replacement", "1,312 replacements": a count with the word for it, the
// thousands apart by commas whatever the user's locale.
std::string CountText(std::int64_t n, std::string_view one, std::string_view many);

}  // namespace pellora
