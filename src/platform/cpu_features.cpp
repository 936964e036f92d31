/*
 * Asks the processor once through a function-local static; non-x86 builds answer false.
 */
#include "platform/cpu_features.h"

namespace pellora {

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

}  // namespace pellora
