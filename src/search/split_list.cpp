/*
 * Cuts the text of the paths and extensions fields into items and tidies each one. Both splitters
 * append to the caller's list and keep what it already holds. ExtensionItems lower-cases before it
 * splits; SplitPaths splits with quotes honoured, then sorts the items into roots and excluded
 * names by their first byte. QuotePathItem works the other way, so that a path's separators
 * survive SplitPaths.
 */
#include "search/split_list.h"

#include <algorithm>

namespace pellora {

void SplitList(std::string_view text, std::string_view separators, std::vector<std::string>* list) {
  std::size_t at = 0;
  for (;;) {
    at = text.find_first_not_of(separators, at);
    if (at == std::string_view::npos) return;
    std::size_t end = text.find_first_of(separators, at);
    if (end == std::string_view::npos) end = text.size();
    list->emplace_back(text.substr(at, end - at));
    at = end;
  }
}

void SplitQuotedList(std::string_view text, std::string_view separators,
                     std::vector<std::string>* list) {
  std::size_t at = 0;
  for (;;) {
    at = text.find_first_not_of(separators, at);
    if (at == std::string_view::npos) return;
    const bool bang = text[at] == '!';
    const std::size_t open = at + (bang ? 1 : 0);
    std::size_t from = at, to, next;
    // Without a closing quote, to and next both end up at the end of text. For "My Notes";src the
    // values are from 1, to 9 and next 10, where the separator is.
    if (open < text.size() && text[open] == '"') {
      from = open + 1;
      to = std::min(text.find('"', from), text.size());
      next = to + (to < text.size() ? 1 : 0);
    } else {
      to = next = std::min(text.find_first_of(separators, at), text.size());
    }
    // from has moved only when a quote was met, so the '!' before it is put back here; an unquoted
    // item still has its own.
    std::string item(bang && from != at ? "!" : "");
    item.append(text.data() + from, to - from);
    // An empty pair of quotes adds nothing, which lets SplitPaths read item[0] and item.back()
    // unchecked.
    if (!item.empty()) list->push_back(std::move(item));
    at = next;
  }
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::vector<std::string> ExtensionItems(std::string_view text) {
  std::vector<std::string> items;
  SplitList(LowerAscii(text), kListSeparators, &items);
  return items;
}

PathList SplitPaths(std::string_view text) {
  std::vector<std::string> items;
  SplitQuotedList(text, kListSeparators, &items);
  PathList paths;
  for (std::string& item : items) {
    if (item[0] != '!') {
      if (item.back() != '/') item += '/';
      paths.roots.push_back(std::move(item));
      continue;
    }
    std::string name = ExcludedName(std::string_view(item).substr(1));
    // A bare "!" or "!/" leaves no name and is dropped.
    if (!name.empty()) paths.excludedDirs.push_back(std::move(name));
  }
  return paths;
}

std::string ExcludedName(std::string_view name) {
  const std::size_t last = name.find_last_not_of('/');
  return std::string(last == std::string_view::npos ? std::string_view()
                                                    : name.substr(0, last + 1));
}

bool QuotePathItem(std::string* path) {
  if (path->find_first_of(kListSeparators) == std::string::npos) return true;
  if (path->find('"') != std::string::npos) return false;
  path->insert(path->begin(), '"');
  path->push_back('"');
  return true;
}

std::vector<std::string> PathItems(std::string_view text) {
  return SplitPaths(text).roots;
}

}  // namespace pellora
