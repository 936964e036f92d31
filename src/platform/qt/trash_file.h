#pragma once

#include <string>

namespace pellora {

// How deleting a file the user asked to delete went.
struct DeleteOutcome {
  bool deleted = false;
  bool trashed = false;  // in the desktop's trash, where the user can restore it
  std::string reason;    // why the file is still there
};

// Moves the file named by its bytes to the desktop's trash. It is removed
// for good only where no trash can take it: its file system has none (the
// toolkit's trash is then on another one), or its name has bytes the
// toolkit cannot name a file by.
DeleteOutcome DeleteToTrash(const std::string& path);

}  // namespace pellora
