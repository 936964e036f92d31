// Vectorscan reads UTF-8 in blocks cut at line feeds, each checked to be
// valid UTF-8 first: hits near a block's edge, in a line longer than a
// block, and in a block that is not valid UTF-8 are all found.
#include <gtest/gtest.h>

#include <string>

#include "regex_engines.h"

namespace pellora {
namespace {

constexpr std::size_t kBlock = 256 << 10;

std::string Lines(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes)
    text +=
        "abc d\xc3\xa9"
        "f\n";
  return text;
}

TEST(RegexBlocks, HitsOnEitherSideOfABlockEdgeAreFound) {
  const auto compiled =
      CompileRegexWith(test::Regex("\xc3\xa4+x"), MatchFlavor::kFileScan, RegexEngine::kVectorscan);
  ASSERT_TRUE(compiled.matcher);
  auto scratch = compiled.matcher->NewScratch();
  for (std::size_t at = kBlock - 12; at < kBlock + 12; ++at) {
    for (const char* before : {"", "\xff\n"}) {
      std::string text = Lines(at);
      text.resize(at);
      text += before;
      const std::size_t hit = text.size();
      text += "\xc3\xa4x\n" + Lines(kBlock);
      SCOPED_TRACE(at);
      const MatchResult result =
          compiled.matcher->First(text.data(), text.size(), 0, {}, scratch.get());
      ASSERT_TRUE(result.Found());
      EXPECT_EQ(result.span, (MatchSpan{hit, hit + 3}));
    }
  }
}

TEST(RegexBlocks, ALineLongerThanABlockIsReadWhole) {
  const auto compiled =
      CompileRegexWith(test::Regex("a\\Wb"), MatchFlavor::kFileScan, RegexEngine::kVectorscan);
  ASSERT_TRUE(compiled.matcher);
  // A cut a block's length after the line's start would split the letter.
  std::string text = "x\n" + std::string(kBlock - 1, 'a') +
                     "\xc3\xa9"
                     "b\n";
  const MatchResult result = compiled.matcher->First(text.data(), text.size(), 0, {}, nullptr);
  ASSERT_TRUE(result.Found());
  EXPECT_EQ(result.span, (MatchSpan{kBlock, kBlock + 4}));
}

}  // namespace
}  // namespace pellora
