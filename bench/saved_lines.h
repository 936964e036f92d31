#pragma once

#include <string>

namespace pellora::bench {

// Empty when the saved lines are the reference tool's as a load reads them:
// tabs expanded and, with loadedBlank, the line feed turned into the blank
// that saving keeps. Otherwise the first line that differs.
std::string CompareSavedLines(const std::string& saved, const std::string& reference, int tabSize,
                              bool loadedBlank = true);

}  // namespace pellora::bench
