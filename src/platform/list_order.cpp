#include "platform/list_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pellora {
namespace {

unsigned char Fold(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

bool ListTextLess(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  // Paths share long prefixes: equal bytes fold equal, so skip them a word at a time.
  std::size_t i = 0;
  for (std::uint64_t x, y; i + sizeof x <= n; i += sizeof x) {
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) break;
  }
  for (; i < n; ++i) {
    unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace pellora
