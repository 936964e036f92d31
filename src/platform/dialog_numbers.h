#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// Numbers as the dialogs' edit fields show and read them.
//
// Integers read: at most the first 63 characters count; leading and trailing
// blanks and tabs are allowed around an optional sign and decimal digits,
// nothing else. A result of 0 whose first non-blank character is not "0" is
// refused (so is an empty field), and so is a value that does not fit 16 bits
// (for an unsigned field every negative number).
std::optional<std::int16_t> ReadDialogInt(std::string_view text);
std::optional<std::uint16_t> ReadDialogUnsigned(std::string_view text);

// A float reads a decimal number (sign, digits, point, exponent; no "inf",
// "nan" or hexadecimal) between blanks and tabs, with the same rule for 0. A
// value beyond the float's range reads as an infinity, which no range holds.
std::optional<float> ReadDialogFloat(std::string_view text);

std::string WriteDialogInt(long value);
std::string WriteDialogUnsigned(unsigned long value);
// Six significant digits, trailing zeros dropped but the point kept: "0.",
// "1.5", "8."; below 0.1 (and from 1000000 up) in exponent form, "5.e-02".
std::string WriteDialogFloat(float value);

}  // namespace pellora
