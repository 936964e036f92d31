#pragma once

#include <string_view>

namespace pellora {

// A message for the user, acknowledged with OK before the work goes on.
class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual void Show(std::string_view text) = 0;
};

class NullMessageBox final : public IMessageBox {
 public:
  void Show(std::string_view) override {}
};

}  // namespace pellora
