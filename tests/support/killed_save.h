#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/atomic_file.h"
#include "platform/file_io.h"
#include "support/ordinary_user.h"

namespace pellora::test {

inline int g_writeStep = 0;
inline int g_killAtStep = 0;

inline void KillAtItsStep() {
  if (++g_writeStep == g_killAtStep) ::raise(SIGKILL);
}

// Saves content to target in a child process, as an ordinary user, and
// kills it with SIGKILL at its killAt-th write step. Whether it was killed:
// false when the save ended before that step.
inline bool KilledSave(const std::string& target, const std::string& content, int killAt) {
  pid_t pid = ::fork();
  if (pid == 0) {
    OrdinaryUser user;
    g_writeStep = 0;
    g_killAtStep = killAt;
    SetWriteStepHook(&KillAtItsStep);
    ::_exit(WriteFileAtomically(target, content) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace pellora::test
