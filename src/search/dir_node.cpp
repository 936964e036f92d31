/*
 * Keeps the counts that hold a directory's parents alive: a new node starts with one count, owned
 * by its DirRef, and each child owns one on its parent.
 */
#include "search/dir_node.h"

#include <utility>

namespace pellora {

DirRef DirRef::Root(std::string path, int index) {
  DirRef ref;
  ref.m_node = new DirNode(nullptr, std::move(path), index);
  return ref;
}

DirRef DirRef::Child(const DirRef& parent, std::string name) {
  DirRef ref;
  DirRef up(parent);
  ref.m_node = new DirNode(up.m_node, std::move(name), -1);
  up.m_node = nullptr;  // the child's count now
  return ref;
}

DirRef::DirRef(const DirNode* node) : m_node(node) {
  if (m_node) m_node->refs.fetch_add(1, std::memory_order_relaxed);
}

DirRef& DirRef::operator=(DirRef other) noexcept {
  std::swap(m_node, other.m_node);
  return *this;
}

void DirRef::Release(const DirNode* node) {
  while (node && node->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // Read before the delete; the loop then gives up the count the child held.
    const DirNode* parent = node->parent;
    delete node;
    node = parent;
  }
}

}  // namespace pellora
