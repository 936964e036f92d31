/*
 * Converts the margin with from_chars and to_chars, which ignore the locale.
 */
#include "platform/decimal_text.h"

#include <charconv>
#include <cmath>

namespace pellora {

float ParseMargin(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // from_chars rejects a leading plus, so the sign is taken off first.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // from_chars can also yield an infinity or NaN; both become 0.
  if (ec != std::errc() || !std::isfinite(value)) return 0.0f;
  return static_cast<float>(negative ? -value : value);
}

std::string FormatMargin(float value) {
  // The largest float needs 39 digits, a sign, a point and six decimals, 47 characters.
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                 std::chars_format::fixed, 6);
  if (ec != std::errc()) return "0.000000";
  return std::string(text, end);
}

}  // namespace pellora
