#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/file_io.h"
#include "search/dir_node.h"

namespace pellora {

// One worker's open directories: the one it opened last and a few of its
// ancestors. Each directory is opened relative to the nearest ancestor held
// (openat with O_NOFOLLOW), so a directory exchanged for a link while the walk
// runs is refused, and a path of any length can be walked. Only a root is
// opened by its path, and only when it still names what it named at first.
class DirectoryChain {
 public:
  // Ancestors held at most: a deep tree's walk stays within a few descriptors.
  static constexpr std::size_t kHeld = 32;

  // The node's directory, valid until the next Open; -1 when it cannot be
  // opened, with the errno in Error().
  int Open(const DirRef& node);
  int Error() const { return m_error; }

 private:
  struct Held {
    DirRef node;
    UniqueFd fd;
  };
  bool Holds(const DirNode* node) const;
  int OpenRoot(const DirNode& root);

  std::deque<Held> m_held;  // consecutive depths from m_base, each the parent of the next
  int m_base = 0;
  std::vector<const DirNode*> m_down;
  int m_error = 0;
};

}  // namespace pellora
