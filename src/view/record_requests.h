#pragma once

#include <string>

namespace pellora {

// What the Find / Delete Records dialog asks of the document.
struct FindDeleteRequest {
  std::string match;
  bool matchCase = false;
  int column = 0;  // 1-based; 0 matches anywhere
  bool wholeWord = false;
  bool deleteMatches = true;  // false deletes the records that do not match
};

// What the Column Search/Replace dialog asks: in every record holding match
// at column, the bytes startCol through endCol become with.
struct ColumnReplaceRequest {
  int startCol = 0;
  int endCol = 0;
  std::string match;  // empty: every record
  bool matchCase = false;
  bool wholeWord = false;
  std::string with;
  int column = 0;  // 1-based; 0 matches anywhere
};

}  // namespace pellora
