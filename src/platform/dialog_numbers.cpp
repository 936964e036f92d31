#include "platform/dialog_numbers.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pellora {
namespace {

constexpr std::size_t kIntChars = 63;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool OnlyBlanks(std::string_view text) {
  return SkipBlanks(text).empty();
}

std::size_t Digits(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && IsDigit(text[at + n])) ++n;
  return n;
}

// A signed decimal between blanks, held at +-2^32 beyond that so that an
// overflow can never pass as a 16-bit value. Nothing when the text is not one,
// or is a 0 not written with a leading "0".
std::optional<long long> ReadDecimal(std::string_view text) {
  text = SkipBlanks(text.substr(0, kIntChars));
  std::size_t at = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    ++at;
  }
  const std::size_t digits = Digits(text, at);
  if (digits == 0 || !OnlyBlanks(text.substr(at + digits))) return std::nullopt;
  constexpr long long kHeld = 1LL << 32;
  long long value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kHeld) value = kHeld;
  }
  if (value == 0 && text[0] != '0') return std::nullopt;
  return negative ? -value : value;
}

// The length of a decimal floating-point number at the front of text, or 0.
std::size_t FloatLength(std::string_view text) {
  std::size_t at = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  std::size_t mantissa = Digits(text, at);
  at += mantissa;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = Digits(text, at + 1);
    mantissa += fraction;
    at += 1 + fraction;
  }
  if (mantissa == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    const std::size_t digits = Digits(text, exp);
    if (digits > 0) at = exp + digits;
  }
  return at;
}

// strtod in the C locale: the user's locale must not turn the point into a comma.
double ParseDouble(const std::string& number) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtod_l(number.c_str(), nullptr, c_locale);
}

float ToFloat(double value) {
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
  return static_cast<float>(value);
}

void DropTrailingZeros(std::string* digits) {
  while (!digits->empty() && digits->back() == '0') digits->pop_back();
}

}  // namespace

std::optional<std::int16_t> ReadDialogInt(std::string_view text) {
  const auto value = ReadDecimal(text);
  if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
      *value > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

std::optional<std::uint16_t> ReadDialogUnsigned(std::string_view text) {
  // Read as unsigned, a negative number wraps round far beyond 16 bits.
  const auto value = ReadDecimal(text);
  if (!value || *value < 0 || *value > std::numeric_limits<std::uint16_t>::max())
    return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::optional<float> ReadDialogFloat(std::string_view text) {
  text = SkipBlanks(text);
  const std::size_t length = FloatLength(text);
  if (length == 0 || !OnlyBlanks(text.substr(length))) return std::nullopt;
  const double value = ParseDouble(std::string(text.substr(0, length)));
  if (value == 0.0 && text[0] != '0') return std::nullopt;
  return ToFloat(value);
}

std::string WriteDialogInt(long value) {
  return std::to_string(value);
}

std::string WriteDialogUnsigned(unsigned long value) {
  return std::to_string(value);
}

std::string WriteDialogFloat(float value) {
  const double v = value;
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // A negative zero (a tiny negative number read into a float) would show as
  // "-0.", which the field then refuses to read.
  if (v == 0.0) return "0.";
  // "d.ddddde+XX": the six significant digits, correctly rounded, and the exponent.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 5);
  if (ec != std::errc()) return "0.";
  const std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  const bool negative = sci[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  std::string digits{sci[first]};
  digits += sci.substr(first + 2, 5);
  const std::size_t e = sci.find('e');
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  std::string out = negative ? "-" : "";
  if (exponent >= -1 && exponent < 6) {
    if (exponent < 0) {
      DropTrailingZeros(&digits);
      out += "0." + digits;
    } else {
      std::string fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
      DropTrailingZeros(&fraction);
      out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." + fraction;
    }
    return out;
  }
  std::string fraction = digits.substr(1);
  DropTrailingZeros(&fraction);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + digits[0] + "." + fraction + exp;
}

}  // namespace pellora
