// The UTF-8 check that guards Vectorscan's UTF-8 mode, which must never see
// invalid input: every kind of bad sequence, at the end and past the
// eight-byte fast path.
#include <gtest/gtest.h>

#include <string>

#include "match/regex_text.h"

namespace pellora::regex {
namespace {

TEST(RegexText, Utf8CheckRefusesEveryBadSequence) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", true},  // 2, 3 and 4 bytes
      {"\xf4\x8f\xbf\xbf", true},                      // U+10FFFF
      {"\xc3", false},                                 // cut short
      {"\xe2\x82", false},
      {"\xc0\xaf", false},  // overlong
      {"\xe0\x80\xaf", false},
      {"\xf0\x80\x80\xaf", false},
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"\x80", false},  // a continuation alone
      {"\xc3\x28", false},
      {"\xff", false},
  };
  for (const Case& c : cases) {
    for (const std::string& around : {std::string(), std::string(13, 'a')}) {
      const std::string text = around + c.bytes + around;
      SCOPED_TRACE(testing::PrintToString(text));
      EXPECT_EQ(IsUtf8(text), c.valid);
    }
  }
}

TEST(RegexText, LineAroundAPosition) {
  const std::string text = "ab\n\ncd";
  struct Case {
    std::size_t pos, begin, end;
  };
  const Case cases[] = {{0, 0, 2}, {2, 0, 2}, {3, 3, 3}, {4, 4, 6}, {6, 4, 6}};
  for (const Case& c : cases) {
    const LineRange line = LineAround(text.data(), text.size(), c.pos);
    EXPECT_EQ(line.begin, c.begin) << c.pos;
    EXPECT_EQ(line.end, c.end) << c.pos;
  }
}

}  // namespace
}  // namespace pellora::regex
