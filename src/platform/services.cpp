#include "platform/services.h"

namespace pellora {

Services& AppServices() {
  static NullStatusMeter meter;
  static NullYieldPump pump;
  static InMemoryClipboard clipboard;
  static NullBeep beep;
  static Services services{&meter, &pump, &clipboard, &beep};
  return services;
}

}  // namespace pellora
