#include "search/dir_chain.h"

#include <fcntl.h>

#include <cerrno>

namespace pellora {

bool DirectoryChain::Holds(const DirNode* node) const {
  const int at = node->depth - m_base;
  return at >= 0 && static_cast<std::size_t>(at) < m_held.size() &&
         m_held[static_cast<std::size_t>(at)].node.get() == node;
}

int DirectoryChain::Open(const DirRef& node) {
  // The node, then its parents up to the first one held (or up to the root,
  // opened again); the nodes stay alive while node does.
  m_down.clear();
  const DirNode* at = node.get();
  for (; at && !Holds(at); at = at->parent) m_down.push_back(at);
  if (at)
    m_held.resize(static_cast<std::size_t>(at->depth - m_base + 1));
  else
    m_held.clear();
  for (auto it = m_down.rbegin(); it != m_down.rend(); ++it) {
    const DirNode& next = **it;
    int fd = m_held.empty() ? OpenRoot(next)
                            : ::openat(m_held.back().fd.Get(), next.name.c_str(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      m_error = errno;
      return -1;
    }
    if (m_held.empty()) m_base = next.depth;
    m_held.push_back({DirRef(&next), UniqueFd(fd)});
    if (m_held.size() > kHeld) {
      m_held.pop_front();
      ++m_base;
    }
  }
  m_error = 0;
  return m_held.back().fd.Get();
}

// A root may be a link: the user named it.
int DirectoryChain::OpenRoot(const DirNode& root) {
  const char* path = root.name.empty() ? "." : root.name.c_str();
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  UniqueFd held(fd);
  FileIdentity identity;
  if (!GetFileIdentity(fd, &identity)) return -1;
  if (!root.identityKnown) {
    root.identity = identity;
    root.identityKnown = true;
  } else if (identity != root.identity) {
    errno = ESTALE;  // the path names another directory now
    return -1;
  }
  return held.Release();
}

}  // namespace pellora
