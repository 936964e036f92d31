// Any text read as a dialog's integer, unsigned and float field: integers
// must agree with a model built on strtol, and whatever a field reads must be
// written so that it reads back the same.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dialog_numbers.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The field rule spelt with the C library: at most 63 characters, blanks and
// tabs skipped, strtol, only blanks and tabs after, 0 only when written "0".
std::optional<long> Model(std::string text) {
  text = text.substr(0, 63);
  if (text.find('\0') != std::string::npos) text.resize(text.find('\0'));
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  if (first < text.size() &&
      !(text[first] == '+' || text[first] == '-' || (text[first] >= '0' && text[first] <= '9')))
    return std::nullopt;  // strtol would skip other white space, the field does not
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str() + first, &end, 10);
  if (errno == ERANGE) return std::nullopt;
  while (IsBlank(*end)) ++end;
  if (*end != '\0') return std::nullopt;
  if (value == 0 && (first >= text.size() || text[first] != '0')) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The model stops at a NUL as a C string does; the field text has none.
  if (text.find('\0') == std::string::npos) {
    const auto model = Model(text);
    const auto as_int = pellora::ReadDialogInt(text);
    const bool int_fits = model && *model >= -32768 && *model <= 32767;
    if (as_int.has_value() != int_fits || (as_int && *as_int != *model)) __builtin_trap();
    const auto as_unsigned = pellora::ReadDialogUnsigned(text);
    const bool unsigned_fits = model && *model >= 0 && *model <= 65535;
    if (as_unsigned.has_value() != unsigned_fits || (as_unsigned && *as_unsigned != *model))
      __builtin_trap();
    if (as_int && pellora::ReadDialogInt(pellora::WriteDialogInt(*as_int)) != as_int)
      __builtin_trap();
  }

  const auto as_float = pellora::ReadDialogFloat(text);
  if (as_float && std::isnan(*as_float)) __builtin_trap();
  if (as_float && std::isfinite(*as_float)) {
    // Six digits may round, but the written form is stable from then on.
    const std::string written = pellora::WriteDialogFloat(*as_float);
    const auto again = pellora::ReadDialogFloat(written);
    if (!again || pellora::WriteDialogFloat(*again) != written) __builtin_trap();
    if (std::fabs(*again - *as_float) > std::fabs(*as_float) * 1e-5f) __builtin_trap();
  }
  return 0;
}
