#pragma once

#include <QString>
#include <string>

#include "commands/command_ids.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"
#include "search/split_list.h"

namespace pellora {

// The search text is compared with document bytes; paths and extensions
// name files, so they take the file names' conversion.
inline std::string FieldBytes(int id, const QString& text) {
  return id == cmd::IDC_SEARCH_TEXT ? ToDocumentBytes(text) : PathBytes(text);
}

inline QString FieldText(int id, const std::string& bytes) {
  return id == cmd::IDC_SEARCH_TEXT ? DecodeLine(bytes) : PathText(bytes);
}

// The current path as the paths field shows it: one item, in quotes when
// its name holds a separator (as typed when it holds a quote as well).
inline QString CurrentPathField(std::string path) {
  QuotePathItem(&path);
  return PathText(path);
}

}  // namespace pellora
