#pragma once

#include <string>

namespace pellora {

// What to find and how it must match: one value from the field and its
// switches down to the find, the record operations and the file scan.
struct MatchOptions {
  std::string text;  // as typed: the gap notation applies where the find has it
  bool matchCase = false;
  bool wholeWord = false;
  // text is a regular expression (Perl syntax) rather than the literal text
  // with its gap; pcre asks for the backtracking engine even where a linear
  // one would do, and implies regex.
  bool regex = false;
  bool pcre = false;
  // A regular expression may match across line ends (\n, [\s\S]); otherwise
  // its matches stay within a line.
  bool multiline = false;

  bool IsRegex() const { return regex || pcre; }
  bool operator==(const MatchOptions&) const = default;
};

}  // namespace pellora
