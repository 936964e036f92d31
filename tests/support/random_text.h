#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace pellora::test {

// Files and search texts of the few bytes that matter to the scan: letters
// in both cases, blanks and control bytes, and the gap notation's brackets.
class RandomText {
 public:
  explicit RandomText(unsigned seed) : m_rng(seed) {}

  std::string Bytes(std::size_t n) {
    static constexpr std::string_view kAlphabet{"abAB \n\r\t\0[]3", 13};
    std::string s(n, '\0');
    for (char& c : s) c = kAlphabet[m_rng() % kAlphabet.size()];
    return s;
  }
  // A text with a gap 'p[n]s', n from 0 to 5, some of them out of range.
  std::string GapText() {
    std::string prefix = Bytes(1 + m_rng() % 3);
    std::string gap = "[" + std::to_string(m_rng() % 6) + "]";
    return prefix + gap + Bytes(m_rng() % 3);
  }
  unsigned Next(unsigned below) { return static_cast<unsigned>(m_rng() % below); }

 private:
  std::mt19937 m_rng;
};

}  // namespace pellora::test
