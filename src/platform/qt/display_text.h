#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace pellora {

// Document bytes for display: UTF-8 when they are valid UTF-8, else Windows-1252.
QString DecodeLine(std::string_view bytes);
// Number of characters of DecodeLine(bytes) that the first byteCount bytes make.
int CharCountOfPrefix(std::string_view bytes, std::size_t byteCount);
// Byte offset where character charIndex of DecodeLine(bytes) starts.
std::size_t ByteOffsetOfChar(std::string_view bytes, int charIndex);
// Text typed by the user, as the bytes the document compares.
std::string ToDocumentBytes(const QString& text);

}  // namespace pellora
