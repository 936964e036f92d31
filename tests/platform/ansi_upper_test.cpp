/*
 * Checks the upper-case table with sample letters of ASCII and Windows-1252, then over all 256
 * byte values.
 */
#include <gtest/gtest.h>

#include "platform/ansi_upper.h"

namespace pellora {
namespace {

TEST(AnsiUpper, FoldsAsciiAndWindows1252Letters) {
  struct {
    unsigned char in, out;
  } cases[] = {{'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'{', '{'},   {'`', '`'},   {0xE9, 0xC9},
               {0xE0, 0xC0}, {0xFE, 0xDE}, {0xF7, 0xF7}, {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C},
               {0x9E, 0x8E}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0x00, 0x00}};
  for (const auto& c : cases) EXPECT_EQ(kAnsiUpper[c.in], c.out) << int(c.in);
  // Folding twice must equal folding once: 0xFF gives 0x9F, which must then map to itself.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(kAnsiUpper[kAnsiUpper[i]], kAnsiUpper[i]) << i;
}

}  // namespace
}  // namespace pellora
