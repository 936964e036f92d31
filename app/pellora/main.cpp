#include "shell/pellora_app.h"

int main(int argc, char** argv) {
  pellora::CPelloraApp app(argc, argv);
  if (!app.InitInstance()) return 1;
  int code = app.exec();
  return app.ExitInstance(code);
}
