#include "search/private_fds.h"

#include <sched.h>
#include <unistd.h>

namespace pellora {

bool TakePrivateDescriptorTable(bool dropInherited) {
#ifdef PELLORA_SHARED_FD_TABLE
  (void)dropInherited;
  return false;
#else
  // One step, and nothing above standard error is even copied.
  if (dropInherited && ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE) == 0) return true;
  return ::unshare(CLONE_FILES) == 0;
#endif
}

}  // namespace pellora
