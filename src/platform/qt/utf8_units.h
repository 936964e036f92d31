#pragma once

#include <QByteArrayView>
#include <cstddef>
#include <string_view>

namespace pellora {

// Length of the UTF-8 sequence a lead byte begins; 0 for a byte that begins none.
constexpr std::size_t Utf8LeadLength(unsigned char c) {
  return c < 0x80 ? 1 : c < 0xC0 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 0;
}

// Length of the valid UTF-8 sequence that starts at bytes[i], 0 when none does.
inline std::size_t ValidUtf8At(std::string_view bytes, std::size_t i) {
  const std::size_t n = Utf8LeadLength(static_cast<unsigned char>(bytes[i]));
  if (n == 0 || n > bytes.size() - i) return 0;
  return QByteArrayView(bytes.data() + i, static_cast<qsizetype>(n)).isValidUtf8() ? n : 0;
}

inline bool IsValidUtf8(std::string_view bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

}  // namespace pellora
