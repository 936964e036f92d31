#pragma once

#include <memory>
#include <string_view>

#include "match/fold_finder.h"
#include "match/match.h"

namespace pellora {

// The literal text's two parts around a '[n]' gap, folded by Unicode
// simple case folding. Immutable: the finders of a search share one.
struct FoldPattern {
  FoldFinder prefix;
  FoldFinder suffix;
  bool hasGap = false;
  int gap = 0;

  // The Unicode parts of text, its gap notation read, or null when the
  // text keeps the byte rule: case matters, or the parts are not valid
  // UTF-8 or hold no letter beyond ASCII with other case forms.
  static std::shared_ptr<const FoldPattern> For(std::string_view text, bool matchCase,
                                                bool blankControls);
  // The parts of a text read with case folded take the Unicode rule.
  static bool Applies(const Pattern& parts);
  // No occurrence of the prefix is a whole word, whatever the text.
  bool NoWholeWord() const;
};

}  // namespace pellora
