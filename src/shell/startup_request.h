#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace pellora {

// What the command line asks of the start: run, with a file or directory to
// show once the window is up, or only print a text and end.
struct StartupRequest {
  enum class Action { kRun, kPrint, kFail };
  Action action = Action::kRun;
  // Help or version text (kPrint), or what was wrong and the usage (kFail).
  QString text;
  // The bytes of the one path given, if one was.
  std::optional<std::string> path;
};

// The arguments as the parser takes them, argv[0] first; no byte of a name is
// lost. The toolkit's own options (-platform NAME, -style=NAME, -reverse, ...)
// are left out: they are the toolkit's to take, once it starts.
QStringList ArgumentTexts(int argc, char** argv);
// Read before the toolkit starts, so that a wrong command line is told
// without a display.
StartupRequest ParseStartup(const QStringList& arguments);
// Prints the request's text (help and version to standard output, the rest
// to standard error) and gives the exit status.
int PrintStartupText(const StartupRequest& request);

}  // namespace pellora
