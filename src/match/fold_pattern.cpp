#include "match/fold_pattern.h"

#include "match/fold_compare.h"
#include "match/match.h"
#include "match/utf8.h"

namespace pellora {

std::shared_ptr<const FoldPattern> FoldPattern::For(std::string_view text, bool matchCase,
                                                    bool blankControls) {
  if (matchCase) return nullptr;
  const Pattern parts = PreparePattern(text, true);
  if (!Applies(parts)) return nullptr;
  return std::make_shared<const FoldPattern>(FoldPattern{FoldFinder(parts.prefix, blankControls),
                                                         FoldFinder(parts.suffix, blankControls),
                                                         parts.hasGap, parts.gap});
}

// Each part on its own must be UTF-8: a gap may stand between the two
// bytes of a letter.
bool FoldPattern::Applies(const Pattern& parts) {
  return IsValidUtf8(parts.prefix) && IsValidUtf8(parts.suffix) &&
         FoldsByUnicode(parts.prefix + parts.suffix);
}

bool FoldPattern::NoWholeWord() const {
  const std::string& p = prefix.Text();
  return p.empty() || p.find(' ') != std::string::npos || prefix.Never();
}

}  // namespace pellora
