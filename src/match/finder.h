#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "match/match.h"
#include "simd/pair_filter.h"

namespace pellora {

// Finds a needle in raw bytes as they read through a ByteMap, without
// transforming the haystack first: a vectorised filter on two of the needle's
// bytes, then an exact check. Built once, then immutable and shareable.
class Finder {
 public:
  Finder(std::string_view needle, const ByteMap& map);

  // First i >= from with map(hay[i..i+size)) == needle, or npos.
  std::size_t Find(const char* hay, std::size_t n, std::size_t from = 0) const;
  std::size_t size() const { return m_needle.size(); }
  // Some needle byte is one that no raw byte reads as.
  bool Never() const { return m_never; }
  const ByteMap& Map() const { return m_map; }

 private:
  // The raw bytes that read as one needle byte: up to two values, or every
  // byte up to 0x20 when controls read as blanks.
  struct ByteClass {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    bool low = false;    // all bytes <= 0x20
    bool none = false;   // no raw byte reads as this needle byte
    bool other = false;  // some other set, which the vector filter cannot test
  };
  static ByteClass ClassOf(std::uint8_t target, const ByteMap& map);
  // How often the class's raw bytes turn up in text: the filter wants rare ones.
  static unsigned Commonness(const ByteClass& c);
  static simd::ByteSet SetOf(const ByteClass& c) { return {c.a, c.b, c.low}; }

  std::string m_needle;
  ByteMap m_map;
  simd::PairFilter m_filter;
  bool m_never = false;
};

}  // namespace pellora
