#pragma once

#include <string>
#include <string_view>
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

class RecordingMessages final : public IPrompts {
 public:
  PromptAnswer Ask(const Prompt& prompt) override {
    shown.push_back(prompt.text);
    return NullPrompts::SafeAnswer(prompt.buttons);
  }
  std::vector<std::string> shown;
};

// Services for one document under test: its own meter, pump, clipboard and
// message box.
struct TestServices {
  RecordingMeter meter;
  CountingPump pump;
  InMemoryClipboard clipboard;
  NullBeep beep;
  RecordingMessages messages;
  Services Get() { return {&meter, &pump, &clipboard, &beep, &messages}; }
};

}  // namespace pellora::test
