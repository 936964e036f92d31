/*
 * Runs a baseline command as a child process, waits for it to end and times it. TimeRun brackets
 * Run with two readings of Now, so spawn and wait both count; WarmCache sends cat through the same
 * Run. TrackChild holds the child's pid only from the spawn until the wait is over.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

#include "scratch_dir.h"

extern char** environ;

namespace pellora::bench {
namespace {

// The parent's environment with the locale forced to C, so the tools compare
// bytes, as the document does.
std::vector<std::string> CLocaleEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // An inherited LC_ALL is dropped, so the child sees just the one added below.
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.emplace_back(*e);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

// The pointers lead into the strings' own buffers, so the vector must outlive the result and stay
// unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

int Run(const Command& command) {
  std::vector<std::string> argv = command.argv;
  std::vector<std::string> env = CLocaleEnvironment();
  std::vector<char*> argp = Pointers(argv);
  std::vector<char*> envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;

  TrackChild(pid);
  int status = 0;
  int waited;
  // A signal may interrupt the wait; without the retry the child would stay unreaped.
  while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  TrackChild(0);
  if (waited < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double TimeRun(const Command& command, int maxOkStatus) {
  double t0 = Now();
  int status = Run(command);
  double seconds = Now() - t0;
  // With maxOkStatus 1, exit status 1 still yields the time and 2 yields -1.
  return status >= 0 && status <= maxOkStatus ? seconds : -1.0;
}

void WarmCache(const std::string& path) {
  Run({{"cat", path}});
}

long ReadStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  std::size_t n = std::strlen(key);
  while (std::getline(in, line)) {
    // The colon test keeps a key from matching a longer field that starts with it.
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
      return std::stol(line.substr(n + 1));
  }
  return -1;
}

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace pellora::bench
