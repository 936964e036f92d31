#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "match/case_fold.h"
#include "match/fold_compare.h"
#include "match/utf8.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

TEST(CaseFoldTest, SimpleFoldingJoinsTheCaseFormsOfALetter) {
  struct Case {
    char32_t c;
    std::vector<char32_t> variants;
  } cases[] = {
      {U'A', {U'A', U'a'}},
      {U'\u00C4', {U'\u00C4', U'\u00E4'}},              // Ä ä
      {U'\u03C2', {U'\u03A3', U'\u03C2', U'\u03C3'}},   // Σ ς σ
      {U'\u212A', {U'K', U'k', U'\u212A'}},             // the Kelvin sign
      {U'\u017F', {U'S', U's', U'\u017F'}},             // long s
      {U'\u00DF', {U'\u00DF', U'\u1E9E'}},              // ß is not "ss"
      {U'\u0130', {U'\u0130'}},                         // İ folds only fully
      {U'\U00010400', {U'\U00010400', U'\U00010428'}},  // Deseret, four bytes
      {U'\u20AC', {U'\u20AC'}},                         // €
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaseVariants(c.c), c.variants) << std::hex << static_cast<std::uint32_t>(c.c);
    for (char32_t v : c.variants)
      EXPECT_EQ(FoldCase(v), FoldCase(c.c)) << std::hex << static_cast<std::uint32_t>(v);
    EXPECT_EQ(HasCaseVariants(c.c), c.variants.size() > 1)
        << std::hex << static_cast<std::uint32_t>(c.c);
  }
  EXPECT_EQ(FoldCase(U'\u1E9E'), U'\u00DF');
  EXPECT_EQ(FoldCase(U'\U0010FFFF'), U'\U0010FFFF');
}

TEST(CaseFoldTest, OnlyAValidTextWithACasedLetterBeyondAsciiFoldsByUnicode) {
  struct Case {
    std::string_view text;
    bool folds;
  } cases[] = {
      {"M\xC3\x9CNCHEN", true},   // MÜNCHEN
      {"\xE2\x84\xAA", true},     // the Kelvin sign alone
      {"\xC3\x9F", true},         // ß has ẞ
      {"munich", false},          // ASCII keeps the byte rule, k and s included
      {"5 \xE2\x82\xAC", false},  // € has no other case
      {"\xC3\xA4\xE4", false},    // ä, then a Latin-1 byte
      {"\xC3", false},            // a cut sequence
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldsByUnicode(c.text), c.folds) << c.text;
}

TEST(CaseFoldTest, FoldedMatchEndCountsTheBytesOfTheHay) {
  struct Case {
    std::string_view hay;
    std::size_t pos;
    std::string_view text;
    bool blank;
    std::size_t end;
  } cases[] = {
      {"x M\xC3\xBCnchen", 2, "M\xC3\x9CNCHEN", false, 10},
      {"\xE2\x84\xAA\xC3\xB6ln", 0, "k\xC3\xB6ln", false, 7},  // Kelvin sign, 3 bytes for 1
      {"K\xC3\xB6ln", 0, "\xE2\x84\xAA\xC3\xB6ln", false, 5},  // and the other way
      {"\xCF\x82", 0, "\xCE\xA3", false, 2},                   // ς Σ
      {"ss", 0, "\xC3\x9F", false, npos},                      // no full folding
      {"M\xFCnchen", 0, "M\xC3\x9CNCHEN", false, npos},        // Latin-1 ü is no UTF-8
      {"M\xC3", 0, "M\xC3\x9C", false, npos},                  // cut at the end of the hay
      {"\xC3\xA4\tb", 0, "\xC3\x84 b", true, 4},               // a control read as a blank
      {"\xC3\xA4\tb", 0, "\xC3\x84 b", false, npos},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FoldedMatchEnd(c.hay.data(), c.hay.size(), c.pos, c.text, c.blank), c.end) << c.hay;
}

TEST(Utf8Test, DecodesValidSequencesAndRefusesTheRest) {
  struct Case {
    std::string_view bytes;
    std::size_t len;
  } cases[] = {
      {"a", 1},
      {"\xC3\xA4", 2},
      {"\xE2\x84\xAA", 3},
      {"\xF0\x90\x90\x80", 4},
      {"\xC0\xAF", 0},
      {"\xE0\x80\xAF", 0},
      {"\xED\xA0\x80", 0},
      {"\xF4\x90\x80\x80", 0},
      {"\x80", 0},
      {"\xC3", 0},
      {"\xE2\x84", 0},
      {"\xC3x", 0},
      {"\xF5\x80\x80\x80", 0},
  };
  for (const Case& c : cases) {
    char32_t cp = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes.data(), c.bytes.size(), &cp), c.len) << c.bytes;
    if (c.len == 0) continue;
    std::string back;
    AppendUtf8(cp, &back);
    EXPECT_EQ(back, c.bytes);
  }
}

}  // namespace
}  // namespace pellora
