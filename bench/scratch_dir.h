#pragma once

#include <sys/types.h>

#include <string>

namespace pellora::bench {

// The benchmark's files live in one fresh directory under $TMPDIR (or /tmp)
// that goes away at exit, on Ctrl+C and on a fatal signal.
bool CreateScratch();
const std::string& ScratchDir();
std::string ScratchPath(const char* name);
void RemoveScratch();
// The child process running now (0: none), stopped when the run is interrupted.
void TrackChild(pid_t pid);
// A forked child must not clean up the parent's files when it dies.
void RestoreDefaultSignals();

}  // namespace pellora::bench
