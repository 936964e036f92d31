#pragma once

#include <string>
#include <string_view>

namespace pellora {

// A name as a shell would take it back, in the style ls uses on a terminal:
// unchanged when it holds nothing a shell treats specially; in double quotes
// when only its single quotes need them; else in single quotes, with each
// control byte, and each byte that is not text in the terminal's encoding,
// written as $'\n' or $'\033'. No byte of a name then reaches the terminal as
// a control code. utf8: the terminal takes text as UTF-8; otherwise every
// byte from 0x80 up counts as unprintable.
std::string QuoteForTerminal(std::string_view name, bool utf8);

// Whether the name holds a character a terminal acts on instead of showing
// it: a control byte (a line feed among them), DEL, or a C1 control as
// UTF-8 writes it. Pasted into a shell, such a name could run a command.
bool HoldsControlCharacter(std::string_view name);

// Whether the user's locale encodes text as UTF-8. Sets the character-type
// locale and restores it, so call it before any thread starts.
bool LocaleIsUtf8();

}  // namespace pellora
