#pragma once

#include <chrono>

#include "platform/yield_pump.h"

namespace pellora {

// Handles the window's pending events in the middle of long work, at most
// once per 10 ms, so that calling it per line or per file costs nothing.
// Posted quit and close requests stay queued or held by their receivers, so
// none is lost.
class QtYieldPump final : public IYieldPump {
 public:
  void PumpMessages() override;
  // Handles pending events now, whatever the time since the last pump.
  void PumpNow();

 private:
  std::chrono::steady_clock::time_point m_last{};
};

}  // namespace pellora
