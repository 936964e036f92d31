#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellora::bench {

// The files a search of the roots scans: ordinary, not hidden files with an
// extension whose names fit one of the extension items (once per item), in
// every directory that is not hidden nor reached through a link.
std::vector<std::string> CollectCandidates(const std::vector<std::string>& roots,
                                           const std::vector<std::string>& items);

struct ReadTotals {
  double seconds = 0;
  std::uint64_t bytes = 0;
  std::size_t unreadable = 0;  // could not be opened or read to the end
};

// Opens every file once and reads it to its end on `threads` threads (0: one
// per core), each with its own buffer: the floor under any searcher.
ReadTotals ReadAll(const std::vector<std::string>& files, int threads = 0);

// A fresh walk and a read of everything, right before a timed run: this
// machine evicts idle pages (and directory entries) quickly.
void WarmTree(const std::vector<std::string>& roots, const std::vector<std::string>& items);

}  // namespace pellora::bench
