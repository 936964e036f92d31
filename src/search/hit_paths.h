#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// Paths of hits held in one block of bytes, each ending where the next
// begins: a few bytes per path beyond its own, and no allocation per hit.
class HitPaths {
 public:
  void Add(std::string_view path);
  std::size_t size() const { return m_ends.size(); }
  bool empty() const { return m_ends.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
    return std::string_view(m_bytes).substr(begin, m_ends[i] - begin);
  }
  // Puts the paths in the program's list order (ListTextLess).
  void Sort();
  // Merges runs already in list order into one.
  static HitPaths Merge(std::vector<HitPaths> runs);
  std::vector<std::string> ToStrings() const;
  // What the paths take from the heap, for the benchmarks.
  std::size_t HeldBytes() const;

 private:
  std::string m_bytes;
  std::vector<std::size_t> m_ends;
};

}  // namespace pellora
