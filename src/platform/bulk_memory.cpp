/*
 * Maps and unmaps whole regions with mmap, and sums two fields of /proc/meminfo to estimate the
 * memory left.
 */
#include "platform/bulk_memory.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace pellora {

void* AllocateBulk(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, not null, so it is translated here.
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeBulk(void* region, std::size_t bytes) {
  if (region) ::munmap(region, bytes);
}

std::size_t AvailableMemory() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return std::numeric_limits<std::size_t>::max();
  char line[256];
  std::size_t total = 0;
  bool known = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long kb = 0;
    // Both fields add up: 1000 kB available and 500 kB of free swap give 1536000 bytes.
    if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1 ||
        std::sscanf(line, "SwapFree: %llu kB", &kb) == 1) {
      total += static_cast<std::size_t>(kb) * 1024;
      known = true;
    }
  }
  std::fclose(f);
  return known ? total : std::numeric_limits<std::size_t>::max();
}

}  // namespace pellora
