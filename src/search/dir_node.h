#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "platform/file_io.h"

namespace pellora {

// A directory the walk has met: its name within its parent, or for a root
// the path the user gave. Through its chain of parents any worker can open
// it relative to a directory it already holds, never by a path that a link
// swapped in since could divert. Immutable once made, but for the root's
// identity (see below).
struct DirNode {
  DirNode(const DirNode* up, std::string entry, int index)
      : parent(up), name(std::move(entry)), depth(up ? up->depth + 1 : 0), root(index) {}

  const DirNode* parent;  // counted; null for a root
  std::string name;
  int depth;  // 0 for a root
  int root;   // the root's index among the roots, for a root; else -1

  // What a root's path named when the walk first opened it, so that a worker
  // opening it again by that path can tell if it names something else now.
  // Written once, by the worker that lists the root, before any directory or
  // file under it is queued; read only afterwards.
  mutable bool identityKnown = false;
  mutable FileIdentity identity;

  mutable std::atomic<int> refs{1};
};

// A counted reference to a node; the last one to go frees the node and then
// every parent no one else holds, in a loop, so a deep tree's chain is freed
// without a recursion as deep as the tree.
class DirRef {
 public:
  DirRef() = default;
  static DirRef Root(std::string path, int index);
  static DirRef Child(const DirRef& parent, std::string name);
  // Another reference to a node held elsewhere.
  explicit DirRef(const DirNode* node);

  DirRef(const DirRef& other) : DirRef(other.m_node) {}
  DirRef(DirRef&& other) noexcept : m_node(other.m_node) { other.m_node = nullptr; }
  DirRef& operator=(DirRef other) noexcept;
  ~DirRef() { Release(m_node); }

  const DirNode* get() const { return m_node; }
  const DirNode* operator->() const { return m_node; }
  const DirNode& operator*() const { return *m_node; }
  explicit operator bool() const { return m_node != nullptr; }

 private:
  static void Release(const DirNode* node);
  const DirNode* m_node = nullptr;
};

}  // namespace pellora
