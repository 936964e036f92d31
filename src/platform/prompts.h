#pragma once

#include <string>

namespace pellora {

// The buttons a prompt offers; the answer is one of them.
enum class PromptButtons { kOk, kYesNo, kYesNoCancel, kSaveDiscardCancel };
enum class PromptIcon { kNone, kInformation, kExclamation, kQuestion, kStop };
enum class PromptAnswer { kOk, kYes, kNo, kSave, kDiscard, kCancel };

// A question or a message for the user. The texts are bytes, as file names
// and document text are; an empty caption is the application's title.
struct Prompt {
  std::string text;
  std::string caption;
  PromptButtons buttons = PromptButtons::kOk;
  PromptIcon icon = PromptIcon::kExclamation;
};

// Every question and message of the program goes through here, so that a
// test can answer them without a modal box.
class IPrompts {
 public:
  virtual ~IPrompts() = default;
  virtual PromptAnswer Ask(const Prompt& prompt) = 0;
  // A message acknowledged with OK, under the application's title.
  void Tell(std::string text, PromptIcon icon = PromptIcon::kExclamation) {
    Ask({std::move(text), {}, PromptButtons::kOk, icon});
  }
};

// Answers without asking: OK, No, or Cancel, so nothing is ever destroyed.
class NullPrompts final : public IPrompts {
 public:
  PromptAnswer Ask(const Prompt& prompt) override { return SafeAnswer(prompt.buttons); }
  static PromptAnswer SafeAnswer(PromptButtons buttons) {
    switch (buttons) {
      case PromptButtons::kYesNo:
        return PromptAnswer::kNo;
      case PromptButtons::kYesNoCancel:
      case PromptButtons::kSaveDiscardCancel:
        return PromptAnswer::kCancel;
      case PromptButtons::kOk:
        break;
    }
    return PromptAnswer::kOk;
  }
};

}  // namespace pellora
