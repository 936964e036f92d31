/*
 * Hands out pointers to function-local statics, so all callers share one clipboard that lasts
 * until exit.
 */
#include "platform/services.h"

namespace pellora {

Services DefaultServices() {
  static NullStatusMeter meter;
  static NullYieldPump pump;
  static InMemoryClipboard clipboard;
  static NullBeep beep;
  static NullPrompts prompts;
  return Services{&meter, &pump, &clipboard, &beep, &prompts};
}

}  // namespace pellora
