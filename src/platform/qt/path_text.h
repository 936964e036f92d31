#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace pellora {

// File names are bytes; the program shows and takes them as text through
// this one conversion, which loses nothing: valid UTF-8 reads as it is, and
// each byte outside a valid sequence (0x80 and up) becomes the lone surrogate
// U+DC00 + byte, which no valid UTF-8 yields, and turns back into that byte.
QString PathText(std::string_view path);
std::string PathBytes(const QString& path);

// The longest start of bytes, at most limit long, that splits no valid
// UTF-8 sequence; a byte outside one is a character of its own.
std::size_t WholeCharacterPrefix(std::string_view bytes, std::size_t limit);

// A path as a toolkit dialog gives it: the dialog decodes names by its own
// rule, which turns each undecodable byte into U+FFFD. When the text names
// no file as it is, each such component is matched to the one entry of its
// directory that the dialog would have shown so; the bytes of the result.
std::string PickedPathBytes(const QString& picked);

}  // namespace pellora
