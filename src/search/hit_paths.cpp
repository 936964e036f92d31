/*
 * Keeps many paths in one string with an array of end offsets, sorts them in list order, and
 * merges sorted runs into one. Merge has CutRuns split every run at common splitter paths, passes
 * each slice to MergeSlice, on helper threads when there are several, and joins the results with
 * Append. The slices cover consecutive ranges of the order, so joining them needs no comparison.
 * Cutting and merging both rely on the runs being sorted already.
 */
#include "search/hit_paths.h"

#include <algorithm>
#include <numeric>
#include <system_error>
#include <thread>

#include "platform/list_order.h"

namespace pellora {
namespace {

// Fewer paths than this a part are merged faster on one thread.
constexpr std::size_t kPathsPerPart = 8192;

}  // namespace

void HitPaths::Add(std::string_view path) {
  m_bytes.append(path);
  m_ends.push_back(m_bytes.size());
}

// Sorts indices, not the packed bytes, then copies the paths in that order into a new block. The
// old block must last until the copy ends, because the views point into it.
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

HitPaths HitPaths::Merge(std::vector<HitPaths> runs, int threads) {
  // With the empty runs gone, the longest has at least one path, so CutRuns can index it for
  // splitters.
  std::erase_if(runs, [](const HitPaths& run) { return run.empty(); });
  if (runs.empty()) return {};
  if (runs.size() == 1) return std::move(runs.front());
  std::size_t count = 0;
  for (const HitPaths& run : runs) count += run.size();
  // At 8192 paths a part, 20000 paths and 8 threads give 2 parts; a thread count of zero or less
  // counts as 1.
  const std::size_t parts = std::clamp<std::size_t>(count / kPathsPerPart, 1,
                                                    static_cast<std::size_t>(std::max(threads, 1)));
  const std::vector<Slice> slices = CutRuns(runs, parts);
  std::vector<HitPaths> merged(slices.size());
  std::vector<std::thread> helpers;
  std::size_t started = 1;  // the parts from here on have no thread of their own
  try {
    for (; started < slices.size(); ++started)
      helpers.emplace_back([&, k = started] { merged[k] = MergeSlice(runs, slices[k]); });
  } catch (const std::system_error&) {
    // This thread merges them.
  }
  merged[0] = MergeSlice(runs, slices[0]);
  for (std::size_t k = started; k < slices.size(); ++k) merged[k] = MergeSlice(runs, slices[k]);
  for (std::thread& t : helpers) t.join();
  if (merged.size() == 1) return std::move(merged[0]);
  HitPaths all;
  std::size_t bytes = 0;
  for (const HitPaths& part : merged) bytes += part.m_bytes.size();
  all.m_bytes.reserve(bytes);
  all.m_ends.reserve(count);
  for (const HitPaths& part : merged) all.Append(part);
  return all;
}

// Splitters from the longest run; in every run, part k holds the paths from
// the k-th splitter up to the next, so equal paths fall in one part.
std::vector<HitPaths::Slice> HitPaths::CutRuns(const std::vector<HitPaths>& runs,
                                               std::size_t parts) {
  const HitPaths& longest =
      *std::max_element(runs.begin(), runs.end(),
                        [](const HitPaths& a, const HitPaths& b) { return a.size() < b.size(); });
  std::vector<Slice> slices(parts);
  std::vector<std::size_t> at(runs.size(), 0);
  for (std::size_t k = 0; k < parts; ++k) {
    slices[k].begin = at;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (k + 1 == parts) {
        at[r] = runs[r].size();
        continue;
      }
      // With 10 paths in the longest run and 3 parts, the splitters are its paths 3 and 6. They
      // never descend, so each search can begin at the previous cut.
      const std::string_view splitter = longest[(k + 1) * longest.size() / parts];
      std::size_t lo = at[r], hi = runs[r].size();
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (ListTextLess(runs[r][mid], splitter))
          lo = mid + 1;
        else
          hi = mid;
      }
      at[r] = lo;
    }
    slices[k].end = at;
  }
  return slices;
}

HitPaths HitPaths::MergeSlice(const std::vector<HitPaths>& runs, const Slice& slice) {
  HitPaths merged;
  std::vector<std::size_t> next = slice.begin, heap;
  for (std::size_t r = 0; r < runs.size(); ++r)
    if (next[r] < slice.end[r]) heap.push_back(r);
  // A heap of the runs by their next path; the least on top.
  const auto later = [&](std::size_t a, std::size_t b) {
    return ListTextLess(runs[b][next[b]], runs[a][next[a]]);
  };
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    // A run's next may change only while the run is outside the heap: pop_heap moves it to the
    // back, and push_heap takes it in again after the step.
    std::pop_heap(heap.begin(), heap.end(), later);
    const std::size_t run = heap.back();
    merged.Add(runs[run][next[run]]);
    if (++next[run] < slice.end[run])
      std::push_heap(heap.begin(), heap.end(), later);
    else
      heap.pop_back();
  }
  return merged;
}

void HitPaths::Append(const HitPaths& other) {
  const std::size_t base = m_bytes.size();
  m_bytes.append(other.m_bytes);
  m_ends.reserve(m_ends.size() + other.m_ends.size());
  // Ends count from the start of their own block: after 10 bytes already here, ends 3 and 7 become
  // 13 and 17.
  for (std::size_t end : other.m_ends) m_ends.push_back(base + end);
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
