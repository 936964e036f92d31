#pragma once

#include "platform/message_box.h"

namespace pellora {

// A message box over the active window, titled with the application's name,
// with an exclamation icon and an OK button.
class QtMessageBox final : public IMessageBox {
 public:
  void Show(std::string_view text) override;
};

}  // namespace pellora
