#include "platform/services.h"

namespace pellora {
namespace {

Services& Defaults() {
  static NullStatusMeter meter;
  static NullYieldPump pump;
  static InMemoryClipboard clipboard;
  static NullBeep beep;
  static NullMessageBox messageBox;
  static Services services{&meter, &pump, &clipboard, &beep, &messageBox};
  return services;
}

}  // namespace

Services& AppServices() {
  static Services services = Defaults();
  return services;
}

void ResetAppServices() {
  AppServices() = Defaults();
}

}  // namespace pellora
