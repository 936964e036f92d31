#pragma once

#include <functional>
#include <vector>

#include "platform/services.h"
#include "support/scripted_prompts.h"

namespace pellora::test {

class RecordingMeter final : public IStatusMeter {
 public:
  void SetPercent(int percent) override { values.push_back(percent); }
  std::vector<int> values;
};

class CountingPump final : public IYieldPump {
 public:
  void PumpMessages() override {
    ++calls;
    if (during) during();
  }
  int calls = 0;
  std::function<void()> during;  // what the user does while events are handled
};

// Services for one document under test: its own meter, pump, clipboard and
// prompts.
struct TestServices {
  RecordingMeter meter;
  CountingPump pump;
  InMemoryClipboard clipboard;
  NullBeep beep;
  ScriptedPrompts messages;  // answered as NullPrompts does, every text kept
  Services Get() { return {&meter, &pump, &clipboard, &beep, &messages}; }
};

}  // namespace pellora::test
