/*
 * Counts the processors in the calling thread's affinity mask, falling back on the standard
 * library's figure, then on 1.
 */
#include "platform/usable_cores.h"

#include <sched.h>

#include <thread>

namespace pellora {

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace pellora
