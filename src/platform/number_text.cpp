/*
 * Reads a text's leading integer in one pass, clamping at each digit so that no run of digits
 * overflows.
 */
#include "platform/number_text.h"

#include <climits>

namespace pellora {

int ParseLeadingInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    // One past INT_MAX, so that negating gives exactly INT_MIN: "-9999999999" ends as -2147483648.
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace pellora
