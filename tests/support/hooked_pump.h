#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <utility>

#include "platform/qt/qt_yield_pump.h"

namespace pellora::test {

// The real yield pump, which can also do one thing of the test's while the
// first yield handles events: a key pressed or a button clicked in the
// middle of long work, whatever the machine's speed.
class HookedPump final : public IYieldPump {
 public:
  void PumpMessages() override {
    ++calls;
    if (once) QTimer::singleShot(0, qApp, std::exchange(once, nullptr));
    m_real.PumpMessages();
  }

  std::function<void()> once;
  int calls = 0;

 private:
  QtYieldPump m_real;
};

}  // namespace pellora::test
