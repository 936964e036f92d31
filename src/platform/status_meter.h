#pragma once

namespace pellora {

// Progress of long document work, shown in the status bar; 0 means idle.
class IStatusMeter {
 public:
  virtual ~IStatusMeter() = default;
  virtual void SetPercent(int percent) = 0;
};

class NullStatusMeter final : public IStatusMeter {
 public:
  void SetPercent(int) override {}
};

}  // namespace pellora
