/*
 * Compares ASCII letters without case, byte by byte and unsigned, independent of the locale.
 */
#include "platform/list_order.h"

#include <algorithm>

namespace pellora {
namespace {

unsigned char Fold(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

bool ListTextLess(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y;
  }
  // A prefix sorts first: "abc" before "ABCD". Names equal but for case fall to bytes: "ABC"
  // before "abc".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace pellora
