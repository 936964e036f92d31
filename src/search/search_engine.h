#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/match_options.h"
#include "match/matcher.h"
#include "search/hit_paths.h"
#include "search/ordered_feed.h"
#include "search/search_listener.h"
#include "search/segment_scan.h"

namespace pellora {

// What a search looks for and where, fixed when it starts.
struct SearchCriteria {
  // The text as typed (the gap notation applies) and Check Case. Whole
  // Words here is the value the search starts with; each file's scan takes
  // it from the switches, which the caller sets alike.
  MatchOptions match;
  std::vector<std::string> extensions;  // items, lower-cased (ExtensionItems)
  // Walked in order, each completely; "" is the working directory, whose
  // results are then relative names. A root given twice is walked twice.
  std::vector<std::string> roots;
  int threads = 0;        // 0: one per core
  bool hitLines = false;  // the hit lines instead, to SetHitLineSink's sink
  // Whole-name globs, letter case kept: subdirectories the walk never
  // enters, at any depth. The roots themselves are always walked.
  std::vector<std::string> excludedDirs = {};
};

// The switches the user may flip while a search runs: Whole Words is read as
// each file's scan begins, Deep Search as each subdirectory is met.
struct SearchSwitches {
  std::atomic<bool> wholeWords{false};
  std::atomic<bool> deepSearch{true};
};

// The multi-file search: a walk of the roots that scans every candidate file
// (an ordinary, not hidden file whose name an extension item fits; once,
// however many items fit it) and collects the full path of each file that
// holds the text. Runs on worker threads; every method is
// called from one controlling thread.
class SearchEngine {
 public:
  // The switches must outlive the engine.
  SearchEngine(SearchCriteria criteria, const SearchSwitches& switches);
  ~SearchEngine();  // cancels and waits
  SearchEngine(const SearchEngine&) = delete;
  SearchEngine& operator=(const SearchEngine&) = delete;

  // Runs the walk on worker threads and returns; when no thread can be
  // started, runs it here and returns when it is over. A pattern the
  // matcher refuses (PatternFault) starts nothing: the search is finished
  // at once, with no hits, and the listener is not told.
  void Start(ISearchListener* listener = nullptr);
  // Why the criteria's pattern was refused, or nothing when it compiled.
  const std::optional<PatternError>& PatternFault() const;
  // Ends the walk within one directory entry of each listing; the hits found
  // so far stay available. Any thread may call it.
  void Cancel();
  bool IsCancelled() const;
  void Wait();
  bool IsFinished() const;

  // The hits handed over since the last call, in the program's list order
  // (ListTextLess). A worker hands its hits over soon after a call, or at
  // once when none were waiting; all are in once the walk is over.
  std::vector<std::string> TakeHits();
  // The same, held in one block of path bytes.
  HitPaths TakeHitPaths();
  // Where the hit lines go when the criteria ask for them, set before Start:
  // each file's lines then reach it in the results order while the walk goes
  // on, and TakeHits gives nothing.
  void SetHitLineSink(IHitLineSink* sink);
  // The directory entered or the file scanned most recently, for a progress
  // line; asking again a moment later gives a fresher one.
  std::string Progress();
  // Whether the last root that was entered could be listed (the results
  // list scrolls sideways only then).
  bool LastRootListed() const;
  // The errno of the root criteria.roots[index] when it could not be opened
  // or listed (ENOENT, EACCES, ENOTDIR...); 0 once it was listed, and while
  // it has not been entered yet.
  int RootError(std::size_t index) const;

  // The files a backtracking engine gave up on within its match limit since
  // the last call, in the order they were met: neither hits nor misses.
  std::vector<std::string> TakeNotSearched();
  // Start, Wait and every hit: the headless search.
  std::vector<std::string> Run();

  // How Start makes its threads; tests stand in one that fails.
  void SetThreadStarter(ThreadStarter start);
  // Which files are scanned on several threads; tests cut small ones.
  void SetSegmentPlan(const SegmentPlan& plan);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace pellora
