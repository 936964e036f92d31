/*
 * Maps between document bytes and the UTF-16 units that Qt shows. The two offset functions choose
 * the encoding as DecodeLine does, from the whole text and not just the prefix, because one
 * invalid byte anywhere makes every byte a character of its own. They must be given the same bytes
 * that were decoded.
 */
#include "platform/qt/display_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/qt/utf8_units.h"

namespace pellora {
namespace {

// Windows-1252 from 0x80 to 0x9F; the five unused codes map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Length of the sequence at bytes[i] of text known to be valid UTF-8.
std::size_t Utf8Length(std::string_view bytes, std::size_t i) {
  return Utf8LeadLength(static_cast<unsigned char>(bytes[i]));
}

}  // namespace

QString DecodeLine(std::string_view bytes) {
  auto size = static_cast<qsizetype>(bytes.size());
  if (IsAscii(bytes)) return QString::fromLatin1(bytes.data(), size);
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), size);
  QString out(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) {
    auto c = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    // Outside 0x80 to 0x9F Windows-1252 equals Latin-1, so the byte is the code point; 0x80 itself
    // gives U+20AC.
    out[i] = (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
  }
  return out;
}

int CharCountOfPrefix(std::string_view bytes, std::size_t byteCount) {
  byteCount = std::min(byteCount, bytes.size());
  if (IsAscii(bytes) || !IsValidUtf8(bytes)) return static_cast<int>(byteCount);
  int chars = 0;
  // A cut inside a sequence counts its whole character: byteCount 1 in a two-byte letter gives 1.
  for (std::size_t i = 0; i < byteCount;) {
    std::size_t n = Utf8Length(bytes, i);
    chars += n == 4 ? 2 : 1;  // beyond the basic plane a character takes two UTF-16 units
    i += n;
  }
  return chars;
}

std::size_t ByteOffsetOfChar(std::string_view bytes, int charIndex) {
  // A negative index would wrap in the cast below and give the end of the text.
  if (charIndex <= 0) return 0;
  if (IsAscii(bytes) || !IsValidUtf8(bytes)) {
    return std::min(static_cast<std::size_t>(charIndex), bytes.size());
  }
  int chars = 0;
  std::size_t i = 0;
  // An index inside a surrogate pair lands after it: index 1 in a four-byte character gives offset
  // 4.
  while (i < bytes.size() && chars < charIndex) {
    std::size_t n = Utf8Length(bytes, i);
    chars += n == 4 ? 2 : 1;
    i += n;
  }
  return i;
}

std::string ToDocumentBytes(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace pellora
