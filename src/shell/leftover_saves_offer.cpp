/*
 * Takes the interrupted saves one by one and lets the user settle each. If the target has changed
 * since, the user is only told and the save is forgotten. Otherwise AskWay turns the answer into
 * finishing, restoring or no decision, and Offer passes a decision on to SettleLeftoverSave.
 */
#include "shell/leftover_saves_offer.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/leftover_saves.h"

namespace pellora {
namespace {

constexpr const char* kCaption = "Interrupted Save";

std::string KeptText(const RecoveryFiles& files) {
  std::string text = "Its new content is kept in " + files.newCopy;
  if (!files.oldCopy.empty()) text += " and its old content in " + files.oldCopy;
  return text + ".";
}

// The answer that settles the save, if the user chose one.
std::optional<SettleWay> AskWay(IPrompts& prompts, const RecoveryFiles& files) {
  std::string text = "A save of " + files.target + " was interrupted before it was complete.\n\n";
  // With no old copy there is nothing to restore, so only finishing is offered. No leaves the save
  // unsettled here, whereas in the second question it restores the old content.
  if (files.oldCopy.empty()) {
    text += "Its old content could not be kept. Finish the save with the new content? ";
    text += "No asks again at the next start.";
    Prompt ask{text, kCaption, PromptButtons::kYesNo, PromptIcon::kQuestion};
    if (prompts.Ask(ask) == PromptAnswer::kYes) return SettleWay::kFinish;
    return std::nullopt;
  }
  text += "Yes finishes it with the new content, No puts the old content back, ";
  text += "Cancel asks again at the next start.";
  switch (prompts.Ask({text, kCaption, PromptButtons::kYesNoCancel, PromptIcon::kQuestion})) {
    case PromptAnswer::kYes:
      return SettleWay::kFinish;
    case PromptAnswer::kNo:
      return SettleWay::kRestore;
    // Cancel and every other answer leave the save as it is.
    default:
      return std::nullopt;
  }
}

void Offer(IPrompts& prompts, const LeftoverSave& save) {
  const RecoveryFiles& files = save.files;
  if (save.targetChanged) {
    // Nothing is written over a file that is not the one saved: the user decides.
    prompts.Tell("A save of " + files.target + " was interrupted, and " + files.target +
                     " has changed since.\n" + KeptText(files),
                 PromptIcon::kInformation);
    ForgetLeftoverSave(save);
    return;
  }
  std::optional<SettleWay> way = AskWay(prompts, files);
  // Ends quietly when there was no decision or the settling succeeded; only a failure goes on to
  // the message.
  if (!way || SettleLeftoverSave(save, *way)) return;
  // The message reports the errno of the failed SettleLeftoverSave, so a call that can change
  // errno must not be added in between.
  const char* what = *way == SettleWay::kFinish ? "Cannot finish the save of " : "Cannot restore ";
  prompts.Tell(what + files.target + ": " + std::strerror(errno) + "\n" + KeptText(files));
}

}  // namespace

void OfferLeftoverSaves(IPrompts& prompts) {
  for (const LeftoverSave& save : FindLeftoverSaves()) Offer(prompts, save);
}

}  // namespace pellora
