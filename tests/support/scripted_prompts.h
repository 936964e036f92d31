#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace pellora::test {

// Answers prompts from a script and keeps every prompt asked. When the script
// runs out it answers as NullPrompts does (OK, No, Cancel); a hook may run
// while a prompt is up, as the user could act meanwhile.
class ScriptedPrompts final : public IPrompts {
 public:
  PromptAnswer Ask(const Prompt& prompt) override {
    asked.push_back(prompt);
    if (whileAsked) whileAsked(prompt);
    if (answers.empty()) return NullPrompts::SafeAnswer(prompt.buttons);
    PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The texts asked, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Prompt& p : asked) texts.push_back(p.text);
    return texts;
  }

  std::deque<PromptAnswer> answers;
  std::vector<Prompt> asked;
  std::function<void(const Prompt&)> whileAsked;
};

}  // namespace pellora::test
