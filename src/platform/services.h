#pragma once

#include "platform/beep.h"
#include "platform/clipboard_store.h"
#include "platform/prompts.h"
#include "platform/status_meter.h"
#include "platform/yield_pump.h"

namespace pellora {

// What the core may ask of the user interface, handed to each document and
// view by whoever makes it. Every pointer is valid for the life of the
// objects that were given it.
struct Services {
  IStatusMeter* meter;
  IYieldPump* pump;
  IClipboardStore* clipboard;
  IBeep* beep;
  IPrompts* prompts;
};

// Services for work without a window: no meter, no pump, no beep, an
// in-memory clipboard, and prompts answered without asking.
Services DefaultServices();

}  // namespace pellora
