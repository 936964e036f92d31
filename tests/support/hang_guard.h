#pragma once

#include <unistd.h>

namespace pellora::test {

// Ends the test program with SIGALRM when the guarded code has not returned
// within the given seconds, so a read that blocks forever fails the run
// instead of stalling it.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
  ~HangGuard() { ::alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace pellora::test
