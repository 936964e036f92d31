#pragma once

#include <string_view>

namespace pellora {

// The order of the program's sorted lists (the directory list, the results,
// the headless search's output): letters compare without case, ties go to
// the byte order so the order is total.
bool ListTextLess(std::string_view a, std::string_view b);

}  // namespace pellora
