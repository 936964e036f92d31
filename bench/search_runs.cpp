/*
 * Builds the rg command and runs searchers with their output sent to scratch files, either to
 * collect the paths or to time them. CreateScratch has to come first, as both paths lie in its
 * directory.
 */
#include "search_runs.h"

#include <sys/stat.h>

#include <fstream>

#include "scratch_dir.h"

namespace pellora::bench {

Command RgCommand(const SearchOptions& o, const char* text, bool oneThread) {
  Command c{{"rg", "-l", "-i", "-F", "-a", "--no-ignore", "-g", "*.c", "-g", "*.h", "-g", "!.*"}};
  if (oneThread) c.argv.insert(c.argv.end(), {"-j", "1"});
  c.argv.emplace_back(text);
  c.argv.insert(c.argv.end(), o.roots.begin(), o.roots.end());
  return c;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool ListedPaths(Command command, std::set<std::string>* paths) {
  command.stdoutPath = ScratchPath("listed.txt");
  int status = Run(command);
  // Status 1 passes and leaves an empty set; on failure the caller's set stays as it was.
  if (status < 0 || status > kMaxOkStatus) return false;
  std::ifstream in(command.stdoutPath);
  paths->clear();
  for (std::string line; std::getline(in, line);) paths->insert(line);
  return true;
}

std::function<double()> Timed(Command command) {
  command.stdoutPath = ScratchPath("timed.txt");
  return [command] { return TimeRun(command, kMaxOkStatus); };
}

}  // namespace pellora::bench
