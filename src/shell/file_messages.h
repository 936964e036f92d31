#pragma once

#include <string>

namespace pellora {

// What the user is told when a file was rewritten in place, the write
// stopped midway and its old content could not be put back: the complete
// new content is in the recovery file, and the next start offers both.
inline std::string PartlyWrittenText(const std::string& name, const std::string& recovery) {
  return name + " could not be written completely; its new content is kept in " + recovery +
         ", and the next start offers to finish the save or put the old content back.";
}

}  // namespace pellora
