#include "match/fold_pattern.h"

#include "match/fold_compare.h"
#include "match/match.h"

namespace pellora {

std::unique_ptr<const FoldPattern> FoldPattern::For(std::string_view text, bool matchCase,
                                                    bool blankControls) {
  if (matchCase) return nullptr;
  const Pattern parts = PreparePattern(text, true);
  if (!FoldsByUnicode(parts.prefix + parts.suffix)) return nullptr;
  return std::unique_ptr<const FoldPattern>(new FoldPattern{FoldFinder(parts.prefix, blankControls),
                                                            FoldFinder(parts.suffix, blankControls),
                                                            parts.hasGap, parts.gap});
}

bool FoldPattern::NoWholeWord() const {
  const std::string& p = prefix.Text();
  return p.empty() || p.find(' ') != std::string::npos || prefix.Never();
}

}  // namespace pellora
