#include <QCoreApplication>

#include "shell/pellora_app.h"
#include "shell/startup_request.h"

int main(int argc, char** argv) {
  using pellora::StartupRequest;
  if (pellora::AsksOnlyForText(argc, argv)) {
    // Help and the version need no display.
    QCoreApplication core(argc, argv);
    return pellora::PrintStartupText(pellora::ParseStartup(core.arguments()));
  }
  pellora::CPelloraApp app(argc, argv);
  // The toolkit has taken its own options out of argv by now.
  const StartupRequest request = pellora::ParseStartup(pellora::ArgumentTexts(argc, argv));
  if (request.action != StartupRequest::Action::kRun) return pellora::PrintStartupText(request);
  if (!app.InitInstance(request.path)) return 1;
  int code = app.exec();
  return app.ExitInstance(code);
}
