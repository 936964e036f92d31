#pragma once

#include "platform/beep.h"
#include "platform/clipboard_store.h"
#include "platform/message_box.h"
#include "platform/status_meter.h"
#include "platform/yield_pump.h"

namespace pellora {

// What the core may ask of the user interface. Every pointer is valid for the
// life of the objects that were given it.
struct Services {
  IStatusMeter* meter;
  IYieldPump* pump;
  IClipboardStore* clipboard;
  IBeep* beep;
  IMessageBox* messageBox;
};

// The services of the running application: do-nothing defaults and an
// in-memory clipboard until the window installs its own.
Services& AppServices();
// Back to the defaults, before the window that gave the services goes.
void ResetAppServices();

}  // namespace pellora
