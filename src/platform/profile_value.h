#pragma once

#include <string>
#include <string_view>

namespace pellora {

// How a settings value is written so that it reads back exactly. A value that
// reading would change (one holding a control byte, a blank at either end, or
// a leading double quote) goes in double quotes, with the escapes \" \\ \n \r
// \t, and \xHH (always two hex digits) for every other byte below 0x20 and
// for 0x7F. Bytes from 0x80 up stay as they are, so names in UTF-8 stay
// legible. Every other value is written as it is.
std::string QuoteProfileValue(std::string_view value);

// A value as it stands after its key's '=' with the blanks around it trimmed:
// a matching pair of double quotes is taken away and the escapes above are
// decoded, a backslash that starts none of them staying as it is. A value
// without the quotes reads as written, backslashes included.
std::string UnquoteProfileValue(std::string_view value);

}  // namespace pellora
