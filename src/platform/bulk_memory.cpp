/*
 * Maps private anonymous regions and unmaps them again; the caller must hand FreeBulk the same
 * size it gave AllocateBulk.
 */
#include "platform/bulk_memory.h"

#include <sys/mman.h>

namespace pellora {

void* AllocateBulk(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeBulk(void* region, std::size_t bytes) {
  if (region) ::munmap(region, bytes);
}

}  // namespace pellora
