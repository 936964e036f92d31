#include "hit_memory_figures.h"

#include <malloc.h>

#include <string>
#include <vector>

#include "search/search_engine.h"
#include "search/split_list.h"

namespace pellora::bench {
namespace {

constexpr double kHeldTarget = 1.0;
// The bytes libstdc++ keeps in a string itself.
constexpr std::size_t kInPlace = 15;

// The heap of the same paths as one string each, as a vector of them holds them.
std::size_t StringsHeap(const std::vector<std::string>& paths) {
  std::size_t bytes = paths.capacity() * sizeof(std::string);
  for (const std::string& p : paths) {
    // A longer one has a block of its own, and the allocator's word besides.
    if (p.capacity() > kInPlace)
      bytes += malloc_usable_size(const_cast<char*>(p.data())) + sizeof(void*);
  }
  return bytes;
}

}  // namespace

void RunHitMemoryFigure(Report& report, const SearchOptions& o) {
  SearchCriteria criteria;
  criteria.match.text = "include";
  criteria.extensions = ExtensionItems(kSearchExtensions);
  criteria.roots = o.roots;
  SearchSwitches switches;
  SearchEngine engine(std::move(criteria), switches);
  engine.Start();
  engine.Wait();
  const HitPaths hits = engine.TakeHitPaths();
  std::size_t pathBytes = 0;
  for (std::size_t i = 0; i < hits.size(); ++i) pathBytes += hits[i].size();
  if (hits.empty()) {
    report.Failed("hit_bytes_per_path", "B", kHeldTarget, "no hits");
    return;
  }
  const double n = static_cast<double>(hits.size());
  const double held = static_cast<double>(hits.HeldBytes()) / n;
  const double own = static_cast<double>(pathBytes) / n;
  const double strings = static_cast<double>(StringsHeap(hits.ToStrings())) / n;
  Report::Note("hit memory: " + std::to_string(hits.size()) + " paths of " + Sig3(own) +
               " bytes on average; held " + Sig3(held) + " bytes each, as strings " +
               Sig3(strings));
  report.Figure("hit_bytes_per_path", held, "B", held / strings, kHeldTarget);
}

}  // namespace pellora::bench
