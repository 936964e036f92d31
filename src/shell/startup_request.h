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

// The arguments as the parser takes them, argv[0] first; no byte of a name is lost.
QStringList ArgumentTexts(int argc, char** argv);
StartupRequest ParseStartup(const QStringList& arguments);
// True when the arguments ask for help or the version, which need no window.
bool AsksOnlyForText(int argc, char** argv);
// Prints the request's text (help and version to standard output, the rest
// to standard error) and gives the exit status.
int PrintStartupText(const StartupRequest& request);

}  // namespace pellora
