#pragma once

#include <vector>

#include "platform/services.h"

namespace pellora::test {

class RecordingMeter final : public IStatusMeter {
 public:
  void SetPercent(int percent) override { values.push_back(percent); }
  std::vector<int> values;
};

class CountingPump final : public IYieldPump {
 public:
  void PumpMessages() override { ++calls; }
  int calls = 0;
};

// Services for one document under test: its own meter, pump and clipboard.
struct TestServices {
  RecordingMeter meter;
  CountingPump pump;
  InMemoryClipboard clipboard;
  NullBeep beep;
  Services Get() { return {&meter, &pump, &clipboard, &beep}; }
};

}  // namespace pellora::test
