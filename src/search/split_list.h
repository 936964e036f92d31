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

// SplitList, but an item that begins with a double quote, or with '!' and
// one, runs to the next double quote, blanks and all, and loses its quotes
// ("My Notes" gives My Notes, !"My Build" gives !My Build); without the
// closing quote it runs to the end. A quote inside an item is a byte like
// any other.
void SplitQuotedList(std::string_view text, std::string_view separators,
                     std::vector<std::string>* list);

// A-Z to a-z only: extension texts are folded, file names never are.
std::string LowerAscii(std::string_view text);

// The extension items of a field's text, lower-cased.
std::vector<std::string> ExtensionItems(std::string_view text);
// The items of the paths field, quotes honoured: the directories to walk,
// each ending in '/', and from the items beginning with '!' the names of
// directories the walk leaves out (without a trailing '/'). Case kept.
struct PathList {
  std::vector<std::string> roots;
  std::vector<std::string> excludedDirs;
};
PathList SplitPaths(std::string_view text);
// A directory name to leave out, without trailing '/'s ("build/" leaves out
// what "build" does); empty when nothing else is left.
std::string ExcludedName(std::string_view name);
// Makes a path one item of the paths field: in double quotes when it holds
// a separator. False, the path left as it was, when it holds a double quote
// too, which would end the quotes early.
bool QuotePathItem(std::string* path);
// The directories to walk alone.
std::vector<std::string> PathItems(std::string_view text);

}  // namespace pellora
