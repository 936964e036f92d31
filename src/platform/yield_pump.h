#pragma once

namespace pellora {

// Lets the user interface handle its pending events in the middle of long work.
// Implementations must be cheap to call often: they rate-limit themselves.
class IYieldPump {
 public:
  virtual ~IYieldPump() = default;
  virtual void PumpMessages() = 0;
};

class NullYieldPump final : public IYieldPump {
 public:
  void PumpMessages() override {}
};

}  // namespace pellora
