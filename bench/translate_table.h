#pragma once

#include <iterator>
#include <vector>

#include "document/translation.h"

namespace pellora::bench {

// The translation table of the benchmarks, as the user would type it; sed's
// script does the same. None of the old strings overlaps another or appears
// in a new one, so replacing left to right in one pass and sed's three passes
// give the same bytes.
struct TypedPair {
  const char* oldText;
  const char* newText;
};
inline constexpr TypedPair kTable[] = {{"int", "long"}, {"[009]", "  "}, {"==", "!="}};

std::vector<TransEntry> DecodedTable();

}  // namespace pellora::bench
