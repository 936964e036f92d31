#pragma once

#include <string>

#include "match/match_options.h"

namespace pellora {

// What the Find / Delete Records dialog asks of the document.
struct FindDeleteRequest {
  MatchOptions match;         // literal: no gap notation
  int column = 0;             // 1-based; 0 matches anywhere
  bool deleteMatches = true;  // false deletes the records that do not match
};

// What the Column Search/Replace dialog asks: in every record holding the
// match at column, the bytes startCol through endCol become with.
struct ColumnReplaceRequest {
  int startCol = 0;
  int endCol = 0;
  MatchOptions match;  // empty text: every record
  std::string with;
  int column = 0;  // 1-based; 0 matches anywhere
};

}  // namespace pellora
