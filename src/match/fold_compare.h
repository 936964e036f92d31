#pragma once

#include <cstddef>
#include <string_view>

namespace pellora {

// Whether a literal text with Check Case off folds by Unicode simple case
// folding rather than by the byte rule: it is valid UTF-8 and holds a letter
// beyond ASCII that has other case forms. An ASCII text, or one of other
// bytes, keeps the byte rule.
bool FoldsByUnicode(std::string_view text);

// Where text ends in hay when it begins at hay[pos], the two compared code
// point by code point under simple case folding; npos when it does not stand
// there whole within hay[0..n). text is valid UTF-8. A byte of hay that is
// no valid UTF-8 is a character of its own, read by the byte rule, and so
// equals no letter of the text. blankControls reads hay's bytes below 0x20
// as blanks, as the file scan does.
std::size_t FoldedMatchEnd(const char* hay, std::size_t n, std::size_t pos, std::string_view text,
                           bool blankControls);

}  // namespace pellora
