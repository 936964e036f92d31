#include "search/hit_paths.h"

#include <algorithm>
#include <numeric>

#include "platform/list_order.h"

namespace pellora {

void HitPaths::Add(std::string_view path) {
  m_bytes.append(path);
  m_ends.push_back(m_bytes.size());
}

void HitPaths::Sort() {
  std::vector<std::size_t> order(size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [this](std::size_t a, std::size_t b) { return ListTextLess((*this)[a], (*this)[b]); });
  HitPaths sorted;
  sorted.m_bytes.reserve(m_bytes.size());
  sorted.m_ends.reserve(size());
  for (std::size_t i : order) sorted.Add((*this)[i]);
  *this = std::move(sorted);
}

HitPaths HitPaths::Merge(std::vector<HitPaths> runs) {
  std::erase_if(runs, [](const HitPaths& run) { return run.empty(); });
  if (runs.size() == 1) return std::move(runs.front());
  HitPaths merged;
  std::size_t bytes = 0, count = 0;
  for (const HitPaths& run : runs) {
    bytes += run.m_bytes.size();
    count += run.size();
  }
  merged.m_bytes.reserve(bytes);
  merged.m_ends.reserve(count);
  // A heap of the runs by their next path; the least on top.
  std::vector<std::size_t> next(runs.size(), 0), heap(runs.size());
  std::iota(heap.begin(), heap.end(), std::size_t{0});
  const auto later = [&](std::size_t a, std::size_t b) {
    return ListTextLess(runs[b][next[b]], runs[a][next[a]]);
  };
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const std::size_t run = heap.back();
    merged.Add(runs[run][next[run]]);
    if (++next[run] < runs[run].size())
      std::push_heap(heap.begin(), heap.end(), later);
    else
      heap.pop_back();
  }
  return merged;
}

std::vector<std::string> HitPaths::ToStrings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

std::size_t HitPaths::HeldBytes() const {
  return m_bytes.capacity() + m_ends.capacity() * sizeof(std::size_t);
}

}  // namespace pellora
