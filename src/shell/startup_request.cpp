/*
 * Turns the command line into a decision to run, print or fail, and prints the text that goes with
 * it. ArgumentTexts first drops the toolkit's options, which the parser would otherwise reject as
 * unknown; ParseStartup reads the list that is left, and PrintStartupText writes the request's
 * text and returns a status. Nothing here ends the process, so the caller must act on the action
 * and the status.
 */
#include "shell/startup_request.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "platform/qt/path_text.h"

namespace pellora {

namespace {

// The options the toolkit takes out of the command line when it starts, with
// one dash or two; those of the first list take a value, as the next
// argument or after '='.
constexpr std::string_view kToolkitValueOptions[] = {"platform",
                                                     "platformpluginpath",
                                                     "platformtheme",
                                                     "plugin",
                                                     "qwindowgeometry",
                                                     "geometry",
                                                     "qwindowtitle",
                                                     "title",
                                                     "qwindowicon",
                                                     "icon",
                                                     "session",
                                                     "display",
                                                     "name",
                                                     "style",
                                                     "stylesheet",
                                                     "qmljsdebugger"};
// These take no value, so the argument after one stays with the program.
constexpr std::string_view kToolkitFlags[] = {"reverse", "widgetcount", "testability",
                                              "nograb",  "dograb",      "sync"};

// The whole name must match, case included; an abbreviation is left for the parser to judge.
bool Lists(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// How many arguments from arg on are the toolkit's: 0, 1 or 2.
int ToolkitArguments(std::string_view arg, bool hasNext) {
  // A lone "-" and the "--" that ends the options are not the toolkit's. The size test comes
  // first, so that both characters read here exist.
  if (arg.size() < 2 || arg[0] != '-' || arg == "--") return 0;
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  if (Lists(kToolkitFlags, arg)) return 1;
  const std::size_t equals = arg.find('=');
  // The value sits in the same argument, so "-style=x" counts as 1: the bool turns into the
  // number. A flag with "=" is in neither list in that form and gives 0.
  if (equals != std::string_view::npos) return Lists(kToolkitValueOptions, arg.substr(0, equals));
  if (!Lists(kToolkitValueOptions, arg)) return 0;
  // A name that ends the command line has no value to take along and counts alone.
  return hasNext ? 2 : 1;
}

QString VersionText() {
  // The literals are joined when compiled, so PELLORA_VERSION must be a string literal itself.
  return QStringLiteral("pellora " PELLORA_VERSION "\n");
}

}  // namespace

QStringList ArgumentTexts(int argc, char** argv) {
  QStringList texts;
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    // argv[0] is the program's name, and after "--" even "-style" is a path; neither is tested as
    // an option.
    const int toolkit = options && i > 0 ? ToolkitArguments(arg, i + 1 < argc) : 0;
    if (toolkit > 0) {
      // The loop's own step passes the name, so this adds just the value: 1 for "-style x", 0 for
      // "-sync".
      i += toolkit - 1;
      continue;
    }
    // The "--" itself stays in the list, since the parser needs it too to read what follows as
    // paths.
    if (arg == "--") options = false;
    texts.append(PathText(argv[i]));
  }
  return texts;
}

StartupRequest ParseStartup(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Finds a text across many files and shows the files that hold it."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("path"),
                               QStringLiteral("A file to show, or a directory to make current."),
                               QStringLiteral("[FILE | DIRECTORY]"));
  StartupRequest request;
  // parse reports an error by its result, where process would print it and exit on its own.
  const bool parsed = parser.parse(arguments);
  // Help comes before version, and both before the count of paths, so "--help a b" prints the help
  // instead of failing.
  if (parsed && parser.isSet(help)) {
    request.action = StartupRequest::Action::kPrint;
    request.text = parser.helpText();
    return request;
  }
  if (parsed && parser.isSet(version)) {
    request.action = StartupRequest::Action::kPrint;
    request.text = VersionText();
    return request;
  }
  const QStringList paths = parser.positionalArguments();
  if (!parsed || paths.size() > 1) {
    request.action = StartupRequest::Action::kFail;
    const QString what =
        parsed ? QStringLiteral("Only one file or directory can be given.") : parser.errorText();
    request.text = QStringLiteral("pellora: ") + what + QLatin1Char('\n') + parser.helpText();
    return request;
  }
  // With no path given the optional stays empty, which differs from an empty path.
  if (!paths.isEmpty()) request.path = PathBytes(paths.front());
  return request;
}

int PrintStartupText(const StartupRequest& request) {
  const bool failed = request.action == StartupRequest::Action::kFail;
  const QByteArray text = request.text.toLocal8Bit();
  std::fputs(text.constData(), failed ? stderr : stdout);
  // Flushed here, so that the text is out however the process ends afterwards.
  std::fflush(failed ? stderr : stdout);
  return failed ? 1 : 0;
}

}  // namespace pellora
