#include "search/split_list.h"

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

std::vector<std::string> PathItems(std::string_view text) {
  std::vector<std::string> items;
  SplitList(text, kListSeparators, &items);
  for (std::string& item : items)
    if (item.back() != '/') item += '/';
  return items;
}

}  // namespace pellora
