#pragma once

#include <string>
#include <vector>

namespace pellora::bench {

// A baseline tool run as a child process, with LC_ALL=C and its standard
// output sent to a file (or thrown away).
struct Command {
  std::vector<std::string> argv;
  std::string stdoutPath = "/dev/null";
};

// The exit status; -1 when the command could not start or died from a signal.
int Run(const Command& command);
// Wall seconds of one run, spawn and wait included; negative when the exit
// status is above maxOkStatus (grep -c says 1 for "no line matched").
double TimeRun(const Command& command, int maxOkStatus = 0);
// Pulls the file into the page cache; this machine evicts idle pages quickly.
void WarmCache(const std::string& path);
// A "Key:" field of /proc/self/status in kB; -1 when absent.
long ReadStatusKb(const char* key);

// Seconds since an arbitrary start, from the steady clock.
double Now();

}  // namespace pellora::bench
