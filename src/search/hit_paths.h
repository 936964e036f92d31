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
  // Merges runs already in list order into one, on up to threads threads
  // when there are enough paths to pay for them.
  static HitPaths Merge(std::vector<HitPaths> runs, int threads = 1);
  std::vector<std::string> ToStrings() const;
  // What the paths take from the heap, for the benchmarks.
  std::size_t HeldBytes() const;

 private:
  // A part of each run: [begin[k], end[k]) of runs[k].
  struct Slice {
    std::vector<std::size_t> begin, end;
  };
  static HitPaths MergeSlice(const std::vector<HitPaths>& runs, const Slice& slice);
  // Cuts the runs into parts whose merges lie back to back.
  static std::vector<Slice> CutRuns(const std::vector<HitPaths>& runs, std::size_t parts);
  void Append(const HitPaths& other);

  std::string m_bytes;
  std::vector<std::size_t> m_ends;
};

}  // namespace pellora
