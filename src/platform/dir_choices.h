#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// What the Change Drive/Directory dialog offers: the subdirectories of a
// directory and the file system roots a user would pick from.

// The process's working directory by its bytes, ending with "/"; empty
// when it cannot be read.
std::string WorkingDirectory();

// The names of dir's subdirectories (a link to one included), sorted in the
// lists' order; hidden ones (a leading dot), "." and ".." left out. An
// unreadable directory lists nothing.
std::vector<std::string> Subdirectories(const std::string& dir);

// A field of a /proc/self/mounts line with the kernel's octal escapes
// (\040 for a blank, \011, \012, \134) turned back into their bytes.
std::string UnescapeMountField(std::string_view field);

// The mount points of real volumes in the text of /proc/self/mounts, in its
// order; virtual file systems (proc, sysfs, tmpfs and the like) left out.
std::vector<std::string> MountPoints(std::string_view mounts);

// "/", home (when not empty) and the mount points, each once, each ending
// with "/", sorted.
std::vector<std::string> RootsFrom(const std::string& home, std::string_view mounts);

// RootsFrom with $HOME and the process's /proc/self/mounts.
std::vector<std::string> ChoosableRoots();

}  // namespace pellora
