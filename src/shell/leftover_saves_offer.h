#pragma once

#include "platform/prompts.h"

namespace pellora {

// Tells the user, at start-up, of each save that was killed or failed while
// a file was rewritten in place, and asks whether to finish it with the new
// content, put the old content back, or ask again at the next start.
void OfferLeftoverSaves(IPrompts& prompts);

}  // namespace pellora
