#pragma once

#include <vector>

namespace pellora {

char32_t FoldBeyondAscii(char32_t c);

// Unicode simple case folding (CaseFolding.txt, status C and S): the one
// code point that every case form of c folds to; c itself when it has none.
inline char32_t FoldCase(char32_t c) {
  if (c < 0x80) return c - 'A' < 26u ? c + 0x20 : c;
  return FoldBeyondAscii(c);
}

// Some other code point folds as c does.
bool HasCaseVariants(char32_t c);
// Every code point that folds as c does, c among them, in ascending order.
std::vector<char32_t> CaseVariants(char32_t c);

}  // namespace pellora
