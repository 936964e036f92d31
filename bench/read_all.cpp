/*
 * Walks directory trees into a flat list of paths, then lets a pool of threads read those files to
 * their ends and adds up the bytes. The list is complete before the first thread starts and does
 * not change while they run, so the workers share it without a lock and need only an atomic index
 * to divide it. WarmTree chains both steps and drops the totals, since it wants only the reading
 * itself.
 */
#include "read_all.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "process.h"
#include "search/dir_listing.h"
#include "search/name_pattern.h"

namespace pellora::bench {
namespace {

// Large enough that a read costs little beyond the copy, small enough that
// the buffer stays in the core's cache.
constexpr std::size_t kBufferBytes = 128 << 10;

void CollectDirectory(const std::string& dir, const std::vector<NamePattern>& patterns,
                      std::vector<std::string>* files) {
  DirectoryListing listing;
  // A directory that cannot be listed is passed over without a word: its files are missing from
  // the list, not counted as unreadable.
  if (!listing.Read(dir)) return;
  std::vector<std::string> subdirs;
  for (const DirectoryListing::Entry& entry : listing.Entries()) {
    if (IsHiddenName(entry.name)) continue;
    std::string path = dir + std::string(entry.name);
    if (entry.kind == EntryKind::kDirectory) {
      subdirs.push_back(path + '/');
    } else if (entry.kind == EntryKind::kOrdinary &&
               std::any_of(patterns.begin(), patterns.end(),
                           [&](const NamePattern& p) { return p.Matches(entry.name); })) {
      files->push_back(path);
    }
  }
  // Closed before the recursion, so a deep tree does not keep one listing open per level; subdirs
  // holds its own copies of the paths.
  listing.Close();
  for (const std::string& sub : subdirs) CollectDirectory(sub, patterns, files);
}

// False when the file could not be opened or a read failed.
bool ReadToEnd(const std::string& path, char* buffer, std::uint64_t* bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buffer, kBufferBytes);
    if (n > 0) {
      *bytes += static_cast<std::uint64_t>(n);
    } else if (n == 0 || errno != EINTR) {
      // Zero is the end of the file and a success; a negative n other than an interrupted read is
      // a failure. Bytes read before a failure stay counted.
      ok = n == 0;
      break;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::vector<std::string> CollectCandidates(const std::vector<std::string>& roots,
                                           const std::vector<std::string>& items) {
  std::vector<NamePattern> patterns(items.begin(), items.end());
  std::vector<std::string> files;
  for (std::string root : roots) {
    // Names are joined straight onto the directory, so it must end in a slash: "src" becomes
    // "src/".
    if (root.empty() || root.back() != '/') root += '/';
    CollectDirectory(root, patterns, &files);
  }
  return files;
}

ReadTotals ReadAll(const std::vector<std::string>& files, int threads) {
  // hardware_concurrency may return 0 when the count is unknown; max turns that into one thread.
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> bytes{0};
  std::atomic<std::size_t> unreadable{0};
  auto work = [&] {
    // Private descriptor tables, as the search's workers have: without them
    // every open and close would wait on one lock of the process.
    ::unshare(CLONE_FILES);
    std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    std::uint64_t mine = 0;
    std::size_t failed = 0;
    // Each index goes to exactly one worker, and each worker stops on its first index past the
    // end: 3 files and 2 threads leave next at 5.
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < files.size();) {
      if (!ReadToEnd(files[i], buffer.get(), &mine)) ++failed;
    }
    bytes += mine;
    unreadable += failed;
  };
  double t0 = Now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  ReadTotals totals;
  totals.seconds = Now() - t0;
  totals.bytes = bytes;
  totals.unreadable = unreadable;
  return totals;
}

void WarmTree(const std::vector<std::string>& roots, const std::vector<std::string>& items) {
  ReadAll(CollectCandidates(roots, items));
}

}  // namespace pellora::bench
