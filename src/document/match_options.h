#pragma once

#include <string>

namespace pellora {

// What to find and how it must match: one value from the field and its
// switches down to the find, the record operations and the file scan.
struct MatchOptions {
  std::string text;  // as typed: the gap notation applies where the find has it
  bool matchCase = false;
  bool wholeWord = false;

  bool operator==(const MatchOptions&) const = default;
};

}  // namespace pellora
