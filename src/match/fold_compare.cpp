/*
 * Decides whether a text needs Unicode folding, and compares such a text with raw bytes, putting
 * both sides through FoldCase.
 */
#include "match/fold_compare.h"

#include <cstdint>

#include "match/case_fold.h"
#include "match/utf8.h"

namespace pellora {

bool FoldsByUnicode(std::string_view text) {
  bool cased = false;
  char32_t c;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<std::uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = DecodeUtf8(text.data() + i, text.size() - i, &c);
    // One malformed sequence settles it, even after a letter with case forms.
    if (len == 0) return false;
    cased = cased || HasCaseVariants(c);
    i += len;
  }
  return cased;
}

std::size_t FoldedMatchEnd(const char* hay, std::size_t n, std::size_t pos, std::string_view text,
                           bool blankControls) {
  constexpr std::size_t npos = std::string_view::npos;
  char32_t want, got;
  for (std::size_t t = 0; t < text.size();) {
    if (pos >= n) return npos;
    const std::size_t step = DecodeUtf8(text.data() + t, text.size() - t, &want);
    if (step == 0) return npos;  // not a text this compares
    t += step;
    const std::size_t len = DecodeUtf8(hay + pos, n - pos, &got);
    if (len == 0) return npos;
    // Only the haystack side is blanked, so a control character in the text equals nothing.
    if (blankControls && got < 0x20) got = 0x20;
    if (FoldCase(got) != FoldCase(want)) return npos;
    // The two sides may advance differently: k against U+212A moves t by 1 and pos by 3.
    pos += len;
  }
  return pos;
}

}  // namespace pellora
