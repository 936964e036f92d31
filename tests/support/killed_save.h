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

// Runs work (true when it succeeded) in a child process, as an ordinary
// user, and kills it with SIGKILL at its killAt-th write step. Whether it
// was killed: false when the work ended before that step.
template <class Work>
bool KilledAtStep(int killAt, Work work) {
  pid_t pid = ::fork();
  if (pid == 0) {
    OrdinaryUser user;
    g_writeStep = 0;
    g_killAtStep = killAt;
    SetWriteStepHook(&KillAtItsStep);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

inline bool KilledSave(const std::string& target, const std::string& content, int killAt) {
  return KilledAtStep(killAt, [&] { return WriteFileAtomically(target, content); });
}

}  // namespace pellora::test
