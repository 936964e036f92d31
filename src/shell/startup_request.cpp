/*
 * Command-line arguments become a StartupRequest: run, print a text, or fail with a message.
 * AsksOnlyForText scans the raw arguments without a parser, while ParseStartup works on the texts
 * from ArgumentTexts and decides the action. PrintStartupText then writes the text of a print or
 * fail request and returns the exit status.
 */
#include "shell/startup_request.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string_view>

#include "platform/qt/path_text.h"

namespace pellora {

namespace {

constexpr std::string_view kTextOnlyOptions[] = {"-h", "--help", "--help-all", "-v", "--version"};

QString VersionText() {
  return QStringLiteral("pellora " PELLORA_VERSION "\n");
}

}  // namespace

QStringList ArgumentTexts(int argc, char** argv) {
  QStringList texts;
  for (int i = 0; i < argc; ++i) texts.append(PathText(argv[i]));
  return texts;
}

bool AsksOnlyForText(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    // After "--" the rest are names, so "-- --help" means a file called --help.
    if (arg == "--") return false;
    for (std::string_view option : kTextOnlyOptions)
      if (arg == option) return true;
  }
  return false;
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
  // parse() reports a bad option through its result and errorText(); process() would print and
  // exit the program itself.
  const bool parsed = parser.parse(arguments);
  // Help is looked at before the version and before the paths are counted, so "--help a b" prints
  // help. An unknown option beside --help still fails, as parsed is then false.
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
  // Either cause ends here: the parser's own error, or two or more paths.
  if (!parsed || paths.size() > 1) {
    request.action = StartupRequest::Action::kFail;
    const QString what =
        parsed ? QStringLiteral("Only one file or directory can be given.") : parser.errorText();
    request.text = QStringLiteral("pellora: ") + what + QLatin1Char('\n') + parser.helpText();
    return request;
  }
  // Turns the text back into the file name's bytes. Without an argument path stays unset, and the
  // action keeps its default, kRun.
  if (!paths.isEmpty()) request.path = PathBytes(paths.front());
  return request;
}

int PrintStartupText(const StartupRequest& request) {
  const bool failed = request.action == StartupRequest::Action::kFail;
  const QByteArray text = request.text.toLocal8Bit();
  std::fputs(text.constData(), failed ? stderr : stdout);
  // Flushed here so that the text is out before the caller acts on the status: 1 for a failure,
  // otherwise 0.
  std::fflush(failed ? stderr : stdout);
  return failed ? 1 : 0;
}

}  // namespace pellora
