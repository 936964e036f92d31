/*
 * Checks that ParseLeadingInt reads the number at the start of a text, gives 0 when there is none
 * and stops at the limits of int.
 */
#include <climits>

#include <gtest/gtest.h>

#include "platform/number_text.h"

namespace pellora {
namespace {

TEST(ParseLeadingInt, ReadsLikeAtoi) {
  // Blanks and tabs are skipped, a line feed is not.
  struct {
    const char* text;
    int value;
  } cases[] = {{"12ab", 12},
               {"  \t-7", -7},
               {"+3", 3},
               {"", 0},
               {"x1", 0},
               {"-", 0},
               {"013", 13},
               {"\n5", 0},
               {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(ParseLeadingInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pellora
