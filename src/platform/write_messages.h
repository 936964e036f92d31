#pragma once

#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/prompts.h"

namespace pellora {

// Why a file could not be written, as the user is told after "Cannot save NAME: ".
inline std::string WriteFailureReason(const WriteResult& result) {
  if (result.error != 0) return std::strerror(result.error);
  return result.status == WriteStatus::kCannotCreate ? "it is no regular file"
                                                     : "it could not be written";
}

// The question before a read-only file is written over.
inline Prompt OverwriteReadOnlyPrompt(const std::string& name) {
  return {
      name + " is read-only. Overwrite it?", {}, PromptButtons::kYesNo, PromptIcon::kExclamation};
}

// What the user is told when a file was rewritten in place, the write
// stopped midway and its old content could not be put back: the complete
// new content is in the recovery file, and the next start offers both.
inline std::string PartlyWrittenText(const std::string& name, const std::string& recovery) {
  return name + " could not be written completely; its new content is kept in " + recovery +
         ", and the next start offers to finish the save or put the old content back.";
}

}  // namespace pellora
