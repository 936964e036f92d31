#include "platform/list_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace pellora {
namespace {

// The list order a byte at a time: letters folded, then shorter first, then bytes.
bool ReferenceLess(const std::string& a, const std::string& b) {
  auto fold = [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]);
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Paths share long prefixes and differ in case anywhere, in a word's first
// byte, its last, or past the end of the shorter one.
TEST(ListOrderTest, AgreesWithTheByteAtATimeOrder) {
  std::mt19937 random(7);
  const std::string alphabet = "aAbBzZ/._\x80\xe9";
  auto make = [&](const std::string& base) {
    std::string s = base.substr(0, random() % (base.size() + 1));
    for (unsigned n = random() % 12; n > 0; --n) s += alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string base = make("/usr/src/linux/drivers/gpu/drm/");
    std::string a = make(base), b = make(base);
    if (random() % 4 == 0) {
      b = a;
      if (!b.empty()) b[random() % b.size()] ^= 0x20;  // a letter's case, or another byte
    }
    ASSERT_EQ(ListTextLess(a, b), ReferenceLess(a, b)) << '"' << a << "\" \"" << b << '"';
  }
}

}  // namespace
}  // namespace pellora
