#pragma once

#include <string>

namespace pellora {

// What the user is told when a file was rewritten in place and the write
// stopped midway: the complete new content is in the recovery file.
inline std::string PartlyWrittenText(const std::string& name, const std::string& recovery) {
  return name + " could not be written completely; its new content is kept in " + recovery;
}

}  // namespace pellora
