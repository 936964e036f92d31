#pragma once

#include <cstddef>
#include <string>

#include "match/match_options.h"

namespace pellora {

// What a press in the Find/Replace dialog asks for. Needs no toolkit, so the
// view takes it as it is.
inline constexpr unsigned FR_DOWN = 0x0001;  // set from the start; searches always run down
inline constexpr unsigned FR_WHOLEWORD = 0x0002;
inline constexpr unsigned FR_MATCHCASE = 0x0004;
inline constexpr unsigned FR_FINDNEXT = 0x0008;
inline constexpr unsigned FR_REPLACE = 0x0010;
inline constexpr unsigned FR_REPLACEALL = 0x0020;
inline constexpr unsigned FR_DIALOGTERM = 0x0040;   // the dialog is going
inline constexpr unsigned FR_REGEX = 0x0080;        // the text is a regular expression
inline constexpr unsigned FR_ACROSSLINES = 0x0100;  // and its matches may span line ends

// The longest text a field hands on, in bytes.
inline constexpr std::size_t kFindReplaceTextLimit = 511;

struct FindReplaceRequest {
  std::string findWhat;     // document bytes
  std::string replaceWith;  // document bytes
  unsigned flags = FR_DOWN;

  // True when every bit of f is set.
  bool Has(unsigned f) const { return (flags & f) == f; }
  MatchOptions Match() const {
    const bool regex = Has(FR_REGEX);
    return {findWhat, Has(FR_MATCHCASE),           Has(FR_WHOLEWORD), regex,
            false,    regex && Has(FR_ACROSSLINES)};
  }
};

}  // namespace pellora
