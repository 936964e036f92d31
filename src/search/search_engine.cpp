#include "search/search_engine.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "document/scanner.h"
#include "search/dir_listing.h"
#include "search/name_pattern.h"
#include "search/walk_queue.h"

namespace pellora {
namespace {

int ThreadCount(int asked) {
  if (asked > 0) return asked;
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

struct SearchEngine::Impl {
  Impl(SearchCriteria c, const SearchSwitches& s) : criteria(std::move(c)), switches(s) {
    for (const std::string& item : criteria.extensions) patterns.emplace_back(item);
    rootListed.assign(criteria.roots.size(), -1);
  }

  void Worker();
  void SearchDirectory(const WalkItem& item, DirectoryListing& listing, FileScanner& scanner,
                       std::string& path);
  void ScanCandidates(DirectoryListing& listing, FileScanner& scanner, std::string& path);
  void AddHit(const std::string& path);
  void Report(const std::string& text);
  void NoteRoot(int index, bool listed);

  bool Cancelled() const { return cancelled.load(std::memory_order_relaxed); }

  const SearchCriteria criteria;
  const SearchSwitches& switches;
  std::vector<NamePattern> patterns;
  ISearchListener* listener = nullptr;
  WalkQueue queue;
  std::vector<std::thread> threads;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  std::atomic<int> running{0};

  std::mutex hitMutex;
  std::vector<std::string> hits;

  // A worker writes the progress line only when it has been asked for one.
  std::atomic<bool> progressWanted{true};
  std::mutex progressMutex;
  std::string progress;

  mutable std::mutex rootMutex;
  std::vector<int> rootListed;  // -1 not entered, 0 could not be listed, 1 listed
};

void SearchEngine::Impl::Worker() {
  DirectoryListing listing;
  FileScanner scanner(criteria.text, criteria.checkCase);
  std::string path;
  WalkItem item;
  while (queue.Pop(&item)) {
    SearchDirectory(item, listing, scanner, path);
    listing.Close();
    queue.Done();
  }
  if (running.fetch_sub(1) == 1) {
    finished.store(true);
    if (listener) listener->OnSearchFinished();
  }
}

void SearchEngine::Impl::SearchDirectory(const WalkItem& item, DirectoryListing& listing,
                                         FileScanner& scanner, std::string& path) {
  if (Cancelled()) return;
  const bool root = item.root >= 0;
  // Clearing Deep Search also keeps out the subdirectories already met.
  if (!root && !switches.deepSearch.load(std::memory_order_relaxed)) return;
  Report(item.path);
  bool listed = listing.Read(item.path, root);
  if (root) NoteRoot(item.root, listed);
  if (!listed) return;
  path = item.path;
  if (!path.empty() && path.back() != '/') path += '/';
  const std::size_t base = path.size();
  // Subdirectories go out first, so that idle workers have something to do.
  std::vector<std::string> subdirs;
  for (const DirectoryListing::Entry& entry : listing.Entries()) {
    if (Cancelled()) break;
    if (entry.kind != EntryKind::kDirectory) continue;
    if (!switches.deepSearch.load(std::memory_order_relaxed)) continue;
    path.resize(base);
    path += entry.name;
    subdirs.push_back(path);
  }
  queue.PushAll(std::move(subdirs));
  path.resize(base);
  ScanCandidates(listing, scanner, path);
}

void SearchEngine::Impl::ScanCandidates(DirectoryListing& listing, FileScanner& scanner,
                                        std::string& path) {
  const std::size_t base = path.size();
  for (const NamePattern& pattern : patterns) {
    for (const DirectoryListing::Entry& entry : listing.Entries()) {
      if (Cancelled()) return;
      if (entry.kind != EntryKind::kOrdinary || !pattern.Matches(entry.name) ||
          !HasExtension(entry.name))
        continue;
      if (progressWanted.load(std::memory_order_relaxed)) {
        path.resize(base);
        path += entry.name;
        Report(path);
      }
      // The entry's name views a NUL-terminated record.
      UniqueFd fd = listing.OpenOrdinary(entry);
      if (!fd) continue;
      bool whole = switches.wholeWords.load(std::memory_order_relaxed);
      if (!scanner.ScanOpenFile(fd.Get(), whole, &cancelled)) continue;
      path.resize(base);
      path += entry.name;
      AddHit(path);
    }
  }
}

void SearchEngine::Impl::AddHit(const std::string& path) {
  bool first;
  {
    std::lock_guard lock(hitMutex);
    first = hits.empty();
    hits.push_back(path);
  }
  if (first && listener) listener->OnHitsReady();
}

void SearchEngine::Impl::Report(const std::string& text) {
  if (!progressWanted.exchange(false, std::memory_order_relaxed)) return;
  std::lock_guard lock(progressMutex);
  progress = text;
}

void SearchEngine::Impl::NoteRoot(int index, bool listed) {
  std::lock_guard lock(rootMutex);
  rootListed[static_cast<std::size_t>(index)] = listed ? 1 : 0;
}

SearchEngine::SearchEngine(SearchCriteria criteria, const SearchSwitches& switches)
    : m_impl(std::make_unique<Impl>(std::move(criteria), switches)) {}

SearchEngine::~SearchEngine() {
  Cancel();
  Wait();
}

void SearchEngine::Start(ISearchListener* listener) {
  Impl& impl = *m_impl;
  impl.listener = listener;
  std::vector<WalkItem> roots;
  for (std::size_t i = 0; i < impl.criteria.roots.size(); ++i)
    roots.push_back({impl.criteria.roots[i], static_cast<int>(i)});
  impl.queue.Seed(std::move(roots));
  int n = ThreadCount(impl.criteria.threads);
  impl.running.store(n);
  for (int i = 0; i < n; ++i) impl.threads.emplace_back([&impl] { impl.Worker(); });
}

void SearchEngine::Cancel() {
  m_impl->cancelled.store(true);
  m_impl->queue.Stop();
}

bool SearchEngine::IsCancelled() const {
  return m_impl->Cancelled();
}

void SearchEngine::Wait() {
  for (std::thread& t : m_impl->threads)
    if (t.joinable()) t.join();
  m_impl->threads.clear();
}

bool SearchEngine::IsFinished() const {
  return m_impl->finished.load();
}

std::vector<std::string> SearchEngine::TakeHits() {
  std::lock_guard lock(m_impl->hitMutex);
  return std::exchange(m_impl->hits, {});
}

std::string SearchEngine::Progress() {
  std::string text;
  {
    std::lock_guard lock(m_impl->progressMutex);
    text = m_impl->progress;
  }
  m_impl->progressWanted.store(true, std::memory_order_relaxed);
  return text;
}

bool SearchEngine::LastRootListed() const {
  std::lock_guard lock(m_impl->rootMutex);
  for (auto it = m_impl->rootListed.rbegin(); it != m_impl->rootListed.rend(); ++it)
    if (*it >= 0) return *it == 1;
  return false;
}

std::vector<std::string> SearchEngine::Run() {
  Start();
  Wait();
  return TakeHits();
}

}  // namespace pellora
