#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// What separates the items of the paths and extensions fields.
inline constexpr std::string_view kListSeparators = ";, |";

// Appends the items of text, in order: a run of separators counts as one and
// separators at either end are ignored, so no item is empty.
void SplitList(std::string_view text, std::string_view separators, std::vector<std::string>* list);

// A-Z to a-z only: extension texts are folded, file names never are.
std::string LowerAscii(std::string_view text);

// The extension items of a field's text, lower-cased.
std::vector<std::string> ExtensionItems(std::string_view text);
// The directory items of a field's text, each ending in '/'; case kept.
std::vector<std::string> PathItems(std::string_view text);

}  // namespace pellora
