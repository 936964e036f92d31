#pragma once

#include "platform/prompts.h"

class QWidget;

namespace pellora {

// Prompts as message boxes over the active window (or the owner given).
class QtPrompts final : public IPrompts {
 public:
  explicit QtPrompts(QWidget* owner = nullptr) : m_owner(owner) {}
  PromptAnswer Ask(const Prompt& prompt) override;

 private:
  QWidget* m_owner;
};

}  // namespace pellora
