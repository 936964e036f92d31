#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/prompts.h"

class QMessageBox;

namespace pellora {

// Prompts as message boxes. A box belongs to the active window, so it stays
// above the dialog that asked, and appears centred over the program's window.
class QtPrompts final : public IPrompts {
 public:
  explicit QtPrompts(QWidget* window = nullptr) : m_window(window) {}
  // The window the boxes are centred over; none: the one that asked.
  void SetWindow(QWidget* window) { m_window = window; }
  PromptAnswer Ask(const Prompt& prompt) override;
  // Answers every box still up as its close box would (OK, No or Cancel),
  // so that the commands that asked end without the user.
  void DismissAll();

 private:
  QPointer<QWidget> m_window;
  std::vector<QPointer<QMessageBox>> m_open;  // the innermost last
};

}  // namespace pellora
