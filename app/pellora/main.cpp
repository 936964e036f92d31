#include <QCoreApplication>

#include "shell/about_dlg.h"
#include "shell/pellora_app.h"
#include "shell/startup_request.h"

int main(int argc, char** argv) {
  using pellora::StartupRequest;
  pellora::SetBuildTime(PELLORA_BUILD_TIME);
  StartupRequest request;
  {
    // Before the toolkit needs a display: help, the version and a wrong
    // command line are told without one.
    QCoreApplication core(argc, argv);
    request = pellora::ParseStartup(pellora::ArgumentTexts(argc, argv));
  }
  if (request.action != StartupRequest::Action::kRun) return pellora::PrintStartupText(request);
  pellora::CPelloraApp app(argc, argv);
  if (!app.InitInstance(request.path)) return 1;
  int code = app.exec();
  return app.ExitInstance(code);
}
