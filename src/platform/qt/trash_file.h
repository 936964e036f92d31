#pragma once

#include <string>

namespace pellora {

// How deleting a file the user asked to delete went.
struct DeleteOutcome {
  bool deleted = false;
  bool trashed = false;  // in the desktop's trash, where the user can restore it
  std::string reason;    // why the file is still there
};

// Moves the file named by its bytes (a symbolic link itself, never its
// target) to the trash of its own file system, as the freedesktop trash
// does: the user's trash under $XDG_DATA_HOME when the file is on its file
// system, else the one at the top of the file's mount. The file is removed
// for good only where no trash can take it.
DeleteOutcome DeleteToTrash(const std::string& path);

// Whether DeleteToTrash would move the file to a trash rather than remove it.
bool GoesToTrash(const std::string& path);

// This user's trash at the top of a file system: topdir/.Trash/$uid when
// topdir/.Trash is a directory with the sticky bit and no link, else
// topdir/.Trash-$uid. With make, missing directories are made; empty when
// neither can be had.
std::string TopDirectoryTrash(const std::string& topdir, bool make);

}  // namespace pellora
