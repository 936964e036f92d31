/*
 * Pins how numbers in dialog fields are read and written, with tables of texts and results.
 * Integers must fit 16 bits, signed or unsigned, and a stray letter as in 5a refuses the whole
 * text. Floats are written with up to six significant digits, and the last test feeds written
 * floats to the reader again.
 */
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/dialog_numbers.h"

namespace pellora {
namespace {

// Empty, which keeps a refusal apart from a field that holds 0.
constexpr std::optional<int> kRefused;

// Brings the results of both readers to one type, so that one table serves them; 65535 fits an int
// unchanged.
template <typename T>
std::optional<int> AsInt(std::optional<T> value) {
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

TEST(DialogNumbers, ReadsIntegersAndRefusesWhatIsNotOne) {
  // The reader looks at 63 characters at most. Here the 5 and 62 spaces fill them and the x goes
  // unseen; in padded62 the x is the 63rd and spoils the number.
  const std::string padded63 = "5" + std::string(62, ' ') + "x";  // the x is past the 63rd
  const std::string padded62 = "5" + std::string(61, ' ') + "x";
  // A signed zero is refused, +0 as well as -0, though 0 and +5 are read.
  struct {
    std::string text;
    std::optional<int> signed_value;
    std::optional<int> unsigned_value;
  } cases[] = {
      {"17", 17, 17},
      {" 5 ", 5, 5},
      {"\t5\t", 5, 5},
      {"+5", 5, 5},
      {"0", 0, 0},
      {"  00 ", 0, 0},
      {"5a", kRefused, kRefused},
      {"5 a", kRefused, kRefused},
      {"", kRefused, kRefused},
      {"   ", kRefused, kRefused},
      {"-", kRefused, kRefused},
      {"+0", kRefused, kRefused},
      {"-0", kRefused, kRefused},
      {"0x10", kRefused, kRefused},
      {"\n5", kRefused, kRefused},
      {"1.5", kRefused, kRefused},
      {"-1", -1, kRefused},
      {"-5", -5, kRefused},
      {"4095", 4095, 4095},
      {"4096", 4096, 4096},
      {"32767", 32767, 32767},
      {"32768", kRefused, 32768},
      {"-32768", -32768, kRefused},
      {"-32769", kRefused, kRefused},
      {"65535", kRefused, 65535},
      {"65536", kRefused, kRefused},
      {"4294967297", kRefused, kRefused},  // 2^32 + 1 must not wrap to 1
      {"99999999999999999999999", kRefused, kRefused},
      {padded63, 5, 5},
      {padded62, kRefused, kRefused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsInt(ReadDialogInt(c.text)), c.signed_value) << '"' << c.text << '"';
    EXPECT_EQ(AsInt(ReadDialogUnsigned(c.text)), c.unsigned_value) << '"' << c.text << '"';
  }
}

TEST(DialogNumbers, ReadsFloats) {
  // Empty braces mean refused. That holds for .0 although 0. and .5 are read, and for 1e-999,
  // which is too small for a float.
  struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"8", 8.0f},     {"8.01", 8.01f},  {" 1.5\t", 1.5f}, {"0", 0.0f},   {"0.0", 0.0f},
      {"0.", 0.0f},    {".5", 0.5f},     {"5.", 5.0f},     {"-2", -2.0f}, {"+2", 2.0f},
      {"5e-2", 0.05f}, {"1E3", 1000.0f}, {".0", {}},       {"", {}},      {"  ", {}},
      {".", {}},       {"-0", {}},       {"1e-999", {}},   {"5e", {}},    {"inf", {}},
      {"nan", {}},     {"0x1p3", {}},    {"1.5x", {}},     {"1,5", {}},   {"e5", {}},
      {"1 .5", {}},
  };
  for (const auto& c : cases) {
    const auto read = ReadDialogFloat(c.text);
    // Must stop the test on a mismatch, since the values below are taken out of both optionals.
    ASSERT_EQ(read.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (read) {
      EXPECT_EQ(*read, *c.value) << '"' << c.text << '"';
    }
  }
}

TEST(DialogNumbers, ReadsAFloatBeyondRangeAsInfinity) {
  // The largest float is about 3.4e38. Text beyond it is not refused, so callers must expect
  // infinity.
  const auto huge = ReadDialogFloat("1e39");
  ASSERT_TRUE(huge);
  EXPECT_TRUE(std::isinf(*huge) && *huge > 0);
  const auto hugeNegative = ReadDialogFloat("-1e999");
  ASSERT_TRUE(hugeNegative);
  EXPECT_TRUE(std::isinf(*hugeNegative) && *hugeNegative < 0);
}

TEST(DialogNumbers, WritesNumbers) {
  EXPECT_EQ(WriteDialogInt(-32768), "-32768");
  EXPECT_EQ(WriteDialogUnsigned(65535), "65535");
  // Whole numbers keep a bare point. The exponent form starts below 0.1 and at a million, counted
  // after rounding: 999999.5 becomes 1000000 at six digits and is written 1.e+06.
  struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0."},
      {-0.0f, "0."},
      {1.5f, "1.5"},
      {8.0f, "8."},
      {0.1f, "0.1"},
      {0.5f, "0.5"},
      {0.05f, "5.e-02"},
      {0.0999999f, "9.99999e-02"},
      {1.2345678f, "1.23457"},
      {123456.0f, "123456."},
      {999999.5f, "1.e+06"},
      {1000000.0f, "1.e+06"},
      {-1.5f, "-1.5"},
      {1e-10f, "1.e-10"},
      {3e38f, "3.e+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteDialogFloat(c.value), c.text) << c.value;
}

TEST(DialogNumbers, WrittenFloatsReadBack) {
  // -0.0f is written without its sign, so it reads back even though the text -0 is refused.
  for (float value : {-0.0f, 0.0f, 0.05f, 0.5f, 1.5f, 7.25f, 8.0f, 123456.0f, 1e-10f}) {
    const auto read = ReadDialogFloat(WriteDialogFloat(value));
    ASSERT_TRUE(read) << value;
    EXPECT_FLOAT_EQ(*read, value);
  }
}

}  // namespace
}  // namespace pellora
