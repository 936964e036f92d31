#pragma once

#include "platform/yield_pump.h"
#include "shell/main_frame.h"

namespace pellora::bench {

// Creates the window as the application does, with a real yield pump in its
// services, and shows it at 1920 x 1080. False when it could not be created.
bool ShowBenchFrame(CMainFrame& frame, IYieldPump& pump);

}  // namespace pellora::bench
