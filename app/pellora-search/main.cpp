// pellora-search: the window's multi-file search, headless.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "output_writer.h"
#include "platform/list_order.h"
#include "platform/terminal_name.h"
#include "platform/version.h"
#include "search/search_engine.h"

namespace {

// Names as they are shown: byte for byte into a file or a pipe, escaped on a
// terminal so that no name can send it control codes.
// With -0 the output is for a program (xargs -0), never quoted.
class NameForm {
 public:
  explicit NameForm(bool rawOutput)
      : m_out(!rawOutput && ::isatty(STDOUT_FILENO)), m_err(::isatty(STDERR_FILENO)) {
    if (m_out || m_err) m_utf8 = pellora::LocaleIsUtf8();
  }
  std::string ForOutput(const std::string& name) const { return Shown(name, m_out); }
  std::string ForErrors(const std::string& name) const { return Shown(name, m_err); }

 private:
  std::string Shown(const std::string& name, bool terminal) const {
    return terminal ? pellora::QuoteForTerminal(name, m_utf8) : name;
  }

  bool m_out, m_err;
  bool m_utf8 = false;
};

// Writes out what is left and gives the exit status: 2 when any write failed.
int Finish(pellora::OutputWriter& out, int status) {
  if (out.Flush()) return status;
  // A reader that has gone away (| head -1) wants no more and no complaint.
  if (out.Error() != EPIPE)
    std::fprintf(stderr, "pellora-search: write error: %s\n", std::strerror(out.Error()));
  return 2;
}

// Tells each PATH that could not be read; false when there was one.
bool ReportRoots(const pellora::CommandLine& line, const pellora::SearchEngine& engine,
                 const NameForm& form) {
  bool allRead = true;
  std::size_t root = 0;
  for (const std::string& path : line.paths) {
    // The empty PATH has no root: it names no file.
    const int error = path.empty() ? ENOENT : engine.RootError(root++);
    if (error == 0) continue;
    std::fprintf(stderr, "pellora-search: %s: %s\n", form.ForErrors(path).c_str(),
                 std::strerror(error));
    allRead = false;
  }
  return allRead;
}

// Each file's hit lines together, files in the results order.
// With -0 a NUL byte follows the path instead of its colon, so that names
// holding colons or newlines can be told from the line.
void WriteHitLines(std::vector<pellora::FileHitLines> files, const NameForm& form, bool nulEnds,
                   pellora::OutputWriter& out) {
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return pellora::ListTextLess(a.path, b.path); });
  char position[48];
  for (const pellora::FileHitLines& file : files) {
    const std::string shown = form.ForOutput(file.path);
    for (const pellora::HitLine& hit : file.lines) {
      // Not std::to_string, which GCC 12 misreads at -O3 (-Wrestrict).
      const int n =
          std::snprintf(position, sizeof position, "%lld:%lld:", static_cast<long long>(hit.line),
                        static_cast<long long>(hit.column));
      out.Write(shown);
      out.Write(nulEnds ? std::string_view("\0", 1) : std::string_view(":"));
      out.Write(std::string_view(position, static_cast<std::size_t>(n)));
      out.Write(hit.text);
      out.Write("\n");
    }
  }
}

int Search(pellora::CommandLine& line, pellora::OutputWriter& out) {
  const NameForm form(line.nulEnds);
  pellora::SearchSwitches switches;
  switches.wholeWords = line.wholeWords;
  switches.deepSearch = line.deepSearch;
  const bool hitLines = line.criteria.hitLines;
  pellora::SearchEngine engine(std::move(line.criteria), switches);
  engine.Start();
  engine.Wait();
  const bool allRead = ReportRoots(line, engine, form);
  bool found;
  if (hitLines) {
    std::vector<pellora::FileHitLines> files = engine.TakeHitLines();
    found = !files.empty();
    WriteHitLines(std::move(files), form, line.nulEnds, out);
  } else {
    std::vector<std::string> hits = engine.TakeHits();
    found = !hits.empty();
    std::sort(hits.begin(), hits.end(), [](const std::string& a, const std::string& b) {
      return pellora::ListTextLess(a, b);
    });
    const std::string_view end = line.nulEnds ? std::string_view("\0", 1) : "\n";
    for (const std::string& hit : hits) {
      out.Write(form.ForOutput(hit));
      out.Write(end);
    }
  }
  return Finish(out, !allRead ? 2 : found ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe then shows as EPIPE, and a file-size limit as EFBIG, from
  // write instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  pellora::CommandLine line;
  std::string error;
  if (!pellora::ParseCommandLine(argc, argv, &line, &error)) {
    std::fprintf(stderr, "pellora-search: %s\n%s", error.c_str(), pellora::kUsage);
    return 2;
  }
  pellora::OutputWriter out(STDOUT_FILENO);
  if (line.help || line.version) {
    out.Write(line.help ? std::string(pellora::kUsage)
                        : std::string("pellora-search ") + pellora::kVersion + "\n");
    return Finish(out, 0);
  }
  return Search(line, out);
}
