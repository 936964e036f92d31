#include "search/search_engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "document/scanner.h"
#include "platform/usable_cores.h"
#include "search/dir_chain.h"
#include "search/dir_listing.h"
#include "search/hit_board.h"
#include "search/listener_courier.h"
#include "search/name_pattern.h"
#include "search/ordered_feed.h"
#include "search/private_fds.h"
#include "search/progress_line.h"
#include "search/search_matchers.h"
#include "search/segment_lines.h"
#include "search/walk_queue.h"

namespace pellora {
namespace {

// Candidates a worker scans itself before it shares a directory's files out.
constexpr std::size_t kSliceFiles = 32;

int ThreadCount(int asked) {
  return asked > 0 ? asked : UsableCores();
}

std::thread StartThread(std::function<void()> run) {
  return std::thread(std::move(run));
}

// Runs between the chunks of a large file: the progress line, and the hits
// that a take has passed by while the file is read.
class ScanPump : public IYieldPump {
 public:
  ScanPump(ProgressLine& line, const std::string& path, HitHold& hold)
      : m_progress(line, path), m_hold(hold) {}
  void PumpMessages() override {
    m_progress.PumpMessages();
    m_hold.HandOverLate();
  }

 private:
  ProgressPump m_progress;
  HitHold& m_hold;
};

}  // namespace

// A worker's own tools, kept from one directory and one file to the next.
struct WorkerState {
  WorkerState(const SearchCriteria& criteria, const SearchMatchers& matchers, ProgressLine& line,
              HitBoard& board, std::function<void()> tell)
      : scanner(matchers.plain, matchers.wholeWord),
        hold(board, std::move(tell)),
        pump(line, path, hold) {
    if (criteria.hitLines) lineReader.emplace(matchers.plain, matchers.wholeWord);
  }
  DirectoryChain chain;
  DirectoryListing listing;
  FileScanner scanner;
  std::optional<HitLineReader> lineReader;  // when hit lines are asked for
  std::vector<HitLine> lines;
  HitLineSink::Drain drain;        // of the lines read in turn
  OrderedFeed::Worker share;       // of the ordered walk
  const FileTurn* turn = nullptr;  // the file being read for its lines
  std::size_t counted = 0;         // of lines, those whose bytes are in heldBytes
  std::size_t heldBytes = 0;
  std::string path;
  HitHold hold;  // the hits found and not yet handed over
  ScanPump pump;
  std::vector<const DirectoryListing::Entry*> candidates;
};

struct SearchEngine::Impl {
  Impl(SearchCriteria c, const SearchSwitches& s)
      : criteria(std::move(c)),
        cores(ThreadCount(criteria.threads)),
        switches(s),
        matchers(criteria.match) {
    for (const std::string& item : criteria.extensions) patterns.emplace_back(item);
    rootErrors.assign(criteria.roots.size(), kNotEntered);
    if (criteria.hitLines) ordered = std::make_unique<OrderedFeed>();
  }

  // A thread of its own: its descriptor table is taken private first.
  void WorkerThread(bool dropInherited);
  // Walks until the queue is empty, on whichever thread calls it.
  void Walk();
  // The walk of a search for hit lines, in the results order.
  void OrderedWalk(WorkerState& state);
  void ListInOrder(const DirRef& dir, const std::string& path, WorkerState& state,
                   OrderedFeed::Children& out);
  void ScanTurn(FileTurn& turn, WorkerState& state);
  // Reads the hit lines of the turn's file, open at fd.
  void ReadLines(int fd, const FileTurn& turn, WorkerState& state);
  // Reads a large file's lines in segments that idle workers help with.
  ScanOutcome ReadSegmented(int fd, const struct stat& st, const SegmentCut& cut,
                            const FileTurn& turn, WorkerState& state);
  // Reads the next segment offered, if any.
  void HelpSegment(WorkerState& state);
  bool DrainLines(std::vector<HitLine>* lines, WorkerState& state);
  // Opens and lists a directory the walk has reached, telling a root's
  // outcome; false when it is not to be walked or cannot be listed.
  bool ListDirectory(const DirRef& dir, const std::string& path, WorkerState& state);
  // count walkers are done; the last one ends the search.
  void Leave(int count);
  void SearchDirectory(const WalkItem& item, WorkerState& state);
  void PushSubdirectories(const DirRef& dir, WorkerState& state);
  void CollectCandidates(WorkerState& state);
  void ShareCandidates(const DirRef& dir, WorkerState& state);
  void ScanSlice(const WalkItem& item, WorkerState& state);
  // Scans one candidate of dir, open at dirFd; the path holds its
  // directory, and holds it again afterwards.
  void ScanFile(const DirRef& dir, int dirFd, const char* name, bool link, WorkerState& state);
  // Tells whether the file open at fd, the path's, holds the text.
  void Examine(int fd, const DirRef& dir, const char* name, bool link, WorkerState& state);
  // Shares a large file's segments out and scans the first.
  void SplitFile(int fd, const struct stat& st, const DirRef& dir, const char* name, bool link,
                 WorkerState& state);
  void ScanQueuedSegment(const WalkItem& item, WorkerState& state);
  // Scans segment k through fd (-1: none to be had), or the whole file of
  // that many bytes; the last segment to finish tells the file's outcome.
  void ScanSegment(SegmentedFile& file, int k, int fd, WorkerState& state, std::int64_t whole = -1);
  void Record(ScanOutcome outcome, const std::string& path, WorkerState& state);
  void NoteRoot(int index, int error);

  bool Cancelled() const { return cancelled.load(std::memory_order_relaxed); }
  bool WholeWords() const { return switches.wholeWords.load(std::memory_order_relaxed); }
  bool Deep() const { return switches.deepSearch.load(std::memory_order_relaxed); }
  bool Excluded(std::string_view name) const;
  // Whether an extension item fits an ordinary file's name.
  bool Selected(std::string_view name) const;

  const SearchCriteria criteria;
  const int cores;  // asked once: every file's scan needs it
  const SearchSwitches& switches;
  const SearchMatchers matchers;
  std::vector<NamePattern> patterns;
  ThreadStarter startThread = StartThread;
  ListenerCourier courier;
  WalkQueue queue;
  std::vector<std::thread> threads;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  std::atomic<int> running{0};  // walkers that have not left yet

  HitBoard board;
  std::unique_ptr<OrderedFeed> ordered;  // when hit lines are asked for
  SegmentPlan segments;
  std::mutex sideMutex;
  // Guarded by sideMutex: segments of hit lines offered to the workers.
  std::deque<std::pair<std::shared_ptr<SegmentedLines>, int>> sideParts;

  ProgressLine progress;

  static constexpr int kNotEntered = -1;
  mutable std::mutex rootMutex;
  std::vector<int> rootErrors;  // guarded by rootMutex; the errno, 0 once listed
  std::mutex notSearchedMutex;
  std::vector<std::string> notSearched;  // guarded by notSearchedMutex
};

void SearchEngine::Impl::WorkerThread(bool dropInherited) {
  // Where a private table is not to be had, the shared one serves as well.
  TakePrivateDescriptorTable(dropInherited);
  Walk();
}

void SearchEngine::Impl::Walk() {
  WorkerState state(criteria, matchers, progress, board, [this] { courier.HitsReady(); });
  if (ordered) {
    OrderedWalk(state);
    Leave(1);
    return;
  }
  WalkItem item;
  while (queue.Pop(&item)) {
    if (item.segmented)
      ScanQueuedSegment(item, state);
    else if (item.batch)
      ScanSlice(item, state);
    else
      SearchDirectory(item, state);
    state.listing.Close();
    item = {};
    queue.Done();
  }
  // Each worker sorts its own hits, side by side with the others.
  state.hold.HandOver();
  Leave(1);
}

void SearchEngine::Impl::Leave(int count) {
  if (count == 0 || running.fetch_sub(count) != count) return;
  finished.store(true);
  courier.Finished();
}

bool SearchEngine::Impl::ListDirectory(const DirRef& dir, const std::string& path,
                                       WorkerState& state) {
  if (Cancelled()) return false;
  const int root = dir->root;
  // Clearing Deep Search also keeps out the subdirectories already met.
  if (root < 0 && !Deep()) return false;
  progress.Post(path);
  const int fd = state.chain.Open(dir);
  const bool listed = fd >= 0 && state.listing.List(fd);
  if (root >= 0) NoteRoot(root, fd < 0 ? state.chain.Error() : state.listing.Error());
  return listed;
}

void SearchEngine::Impl::SearchDirectory(const WalkItem& item, WorkerState& state) {
  if (!ListDirectory(item.dir, item.path, state)) return;
  state.path = item.path;
  if (!state.path.empty() && state.path.back() != '/') state.path += '/';
  // Subdirectories go out first, so that idle workers have something to do.
  PushSubdirectories(item.dir, state);
  CollectCandidates(state);
  if (state.candidates.size() > kSliceFiles) ShareCandidates(item.dir, state);
  for (std::size_t i = 0; i < state.candidates.size() && i < kSliceFiles; ++i) {
    if (Cancelled()) return;
    const DirectoryListing::Entry& entry = *state.candidates[i];
    // The entry's name views a NUL-terminated record.
    ScanFile(item.dir, state.listing.Fd(), entry.name.data(), entry.link, state);
  }
}

void SearchEngine::Impl::PushSubdirectories(const DirRef& dir, WorkerState& state) {
  std::vector<WalkItem> subdirs;
  for (const DirectoryListing::Entry& entry : state.listing.Entries()) {
    if (Cancelled()) break;
    if (entry.kind != EntryKind::kDirectory || !Deep() || Excluded(entry.name)) continue;
    std::string path;
    path.reserve(state.path.size() + entry.name.size());
    path.append(state.path).append(entry.name);
    subdirs.push_back(
        {DirRef::Child(dir, std::string(entry.name)), std::move(path), nullptr, 0, 0});
  }
  queue.PushAll(std::move(subdirs));
}

// A file is a candidate once, however many extension items its name fits.
void SearchEngine::Impl::CollectCandidates(WorkerState& state) {
  state.candidates.clear();
  for (const DirectoryListing::Entry& entry : state.listing.Entries())
    if (entry.kind == EntryKind::kOrdinary && Selected(entry.name))
      state.candidates.push_back(&entry);
}

bool SearchEngine::Impl::Selected(std::string_view name) const {
  for (const NamePattern& pattern : patterns)
    if (pattern.Matches(name)) return true;
  return false;
}

bool SearchEngine::Impl::Excluded(std::string_view name) const {
  for (const std::string& glob : criteria.excludedDirs)
    if (GlobFits(glob, name, false)) return true;
  return false;
}

// Hands all but the first slice of a large directory's candidates to the
// other workers.
void SearchEngine::Impl::ShareCandidates(const DirRef& dir, WorkerState& state) {
  auto batch = std::make_shared<FileBatch>();
  batch->dir = dir;
  batch->prefix = state.path;
  for (std::size_t i = kSliceFiles; i < state.candidates.size(); ++i) {
    batch->names.emplace_back(state.candidates[i]->name);
    batch->links.push_back(state.candidates[i]->link ? 1 : 0);
  }
  queue.PushSlices(batch, 0, kSliceFiles);
}

void SearchEngine::Impl::ScanSlice(const WalkItem& item, WorkerState& state) {
  const FileBatch& batch = *item.batch;
  // Workers share no descriptors: each opens the directory through its own chain.
  const int fd = state.chain.Open(batch.dir);
  if (fd < 0) return;
  state.path = batch.prefix;
  for (std::size_t i = item.begin; i < item.end; ++i) {
    if (Cancelled()) return;
    ScanFile(batch.dir, fd, batch.names[i].c_str(), batch.links[i] != 0, state);
  }
}

void SearchEngine::Impl::ScanFile(const DirRef& dir, int dirFd, const char* name, bool link,
                                  WorkerState& state) {
  state.hold.HandOverLate();
  const std::size_t base = state.path.size();
  state.path += name;
  if (progress.Wanted()) progress.Post(state.path);
  UniqueFd fd = OpenEntry(dirFd, name, link);
  if (fd) Examine(fd.Get(), dir, name, link, state);
  state.path.resize(base);
}

void SearchEngine::Impl::Examine(int fd, const DirRef& dir, const char* name, bool link,
                                 WorkerState& state) {
  // The name may have been re-aimed at a device or a FIFO since it was listed.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (cores > 1 && st.st_size > segments.above) return SplitFile(fd, st, dir, name, link, state);
  state.scanner.ScanRegular(fd, st.st_size, WholeWords(), &cancelled, &state.pump);
  Record(state.scanner.LastOutcome(), state.path, state);
}

void SearchEngine::Impl::SplitFile(int fd, const struct stat& st, const DirRef& dir,
                                   const char* name, bool link, WorkerState& state) {
  auto file = std::make_shared<SegmentedFile>();
  file->dir = dir;
  file->name = name;
  file->link = link;
  file->path = state.path;
  file->device = st.st_dev;
  file->inode = st.st_ino;
  file->wholeWord = WholeWords();
  file->cut = SegmentCut(st.st_size, *state.scanner.MatcherFor(file->wholeWord), cores, segments);
  file->left.store(file->cut.Parts());
  queue.PushSegments(file, 1, file->cut.Parts());
  ScanSegment(*file, 0, fd, state);
}

void SearchEngine::Impl::ScanQueuedSegment(const WalkItem& item, WorkerState& state) {
  SegmentedFile& file = *item.segmented;
  UniqueFd fd;
  std::int64_t whole = -1;
  if (!file.found.load() && !Cancelled()) {
    // Workers share no descriptors: each opens the file through its own chain.
    const int dirFd = state.chain.Open(file.dir);
    if (dirFd >= 0) fd = OpenEntry(dirFd, file.name.c_str(), file.link);
    struct stat st {};
    if (fd && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))) {
      fd = UniqueFd();
    } else if (fd && (st.st_dev != file.device || st.st_ino != file.inode)) {
      // The name was given to another file meanwhile (a save by rename):
      // the segments it left unread cannot be had, so one worker reads the
      // new file whole rather than call the name a miss.
      if (file.replaced.exchange(true))
        fd = UniqueFd();
      else
        whole = st.st_size;
    }
  }
  state.path = file.path;
  ScanSegment(file, static_cast<int>(item.begin), fd ? fd.Get() : -1, state, whole);
}

void SearchEngine::Impl::ScanSegment(SegmentedFile& file, int k, int fd, WorkerState& state,
                                     std::int64_t whole) {
  FileScanner::Range range{0, whole, true, true, 0};
  if (fd >= 0 && !file.found.load() && !Cancelled() &&
      (whole >= 0 || file.cut.RangeOf(fd, k, &range))) {
    FileScanner& scanner = state.scanner;
    if (scanner.ScanRange(fd, range, file.wholeWord, &cancelled, &file.found, &state.pump))
      file.found.store(true);
    else if (scanner.LastOutcome() == ScanOutcome::kNotSearched)
      file.gaveUp.store(true);
  }
  if (file.left.fetch_sub(1) != 1) return;
  const bool found = file.found.load();
  Record(found                ? ScanOutcome::kHit
         : file.gaveUp.load() ? ScanOutcome::kNotSearched
                              : ScanOutcome::kMiss,
         file.path, state);
}

void SearchEngine::Impl::Record(ScanOutcome outcome, const std::string& path, WorkerState& state) {
  if (outcome == ScanOutcome::kHit) {
    state.hold.Add(path);
  } else if (outcome == ScanOutcome::kNotSearched) {
    std::lock_guard lock(notSearchedMutex);
    notSearched.push_back(path);
  }
}

void SearchEngine::Impl::OrderedWalk(WorkerState& state) {
  state.drain = [this, &state](std::vector<HitLine>* lines) { return DrainLines(lines, state); };
  state.lineReader->SetDrain(state.drain);
  const OrderedFeed::SideWork side = [this, &state] { HelpSegment(state); };
  const OrderedFeed::Lister list = [this, &state](const DirRef& dir, const std::string& path,
                                                  OrderedFeed::Children& out) {
    ListInOrder(dir, path, state, out);
  };
  FileTurn turn;
  while (ordered->Next(state.share, &turn, list, side)) ScanTurn(turn, state);
}

void SearchEngine::Impl::ListInOrder(const DirRef& dir, const std::string& path, WorkerState& state,
                                     OrderedFeed::Children& out) {
  if (ListDirectory(dir, path, state)) {
    for (const DirectoryListing::Entry& entry : state.listing.Entries()) {
      const bool subdir = entry.kind == EntryKind::kDirectory && Deep() && !Excluded(entry.name);
      if (!subdir && !(entry.kind == EntryKind::kOrdinary && Selected(entry.name))) continue;
      std::string child = path;
      child.append(entry.name);
      if (subdir)
        out.AddDirectory(DirRef::Child(dir, std::string(entry.name)), child + '/');
      else
        out.AddFile(dir, std::move(child), path.size(), entry.link);
    }
  }
  state.listing.Close();
}

void SearchEngine::Impl::ScanTurn(FileTurn& turn, WorkerState& state) {
  state.lines.clear();
  state.counted = state.heldBytes = 0;
  const int dirFd = Cancelled() ? -1 : state.chain.Open(turn.dir);
  if (dirFd >= 0) {
    if (progress.Wanted()) progress.Post(turn.path);
    UniqueFd fd = OpenEntry(dirFd, turn.path.c_str() + turn.nameAt, turn.link);
    state.turn = &turn;
    if (fd) ReadLines(fd.Get(), turn, state);
    state.turn = nullptr;
  }
  ordered->Finish(state.share, std::move(turn), std::move(state.lines));
  state.lines = {};
}

void SearchEngine::Impl::ReadLines(int fd, const FileTurn& turn, WorkerState& state) {
  const bool wholeWord = WholeWords();
  struct stat st {};
  ScanOutcome outcome = ScanOutcome::kMiss;
  std::optional<SegmentCut> cut;
  if (cores > 1 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > segments.above)
    cut.emplace(st.st_size, *state.scanner.MatcherFor(wholeWord), cores, segments);
  if (cut && cut->Parts() > 1) {
    outcome = ReadSegmented(fd, st, *cut, turn, state);
  } else {
    state.lineReader->Read(fd, wholeWord, &state.lines, &cancelled);
    outcome = state.lineReader->LastOutcome();
  }
  if (outcome == ScanOutcome::kNotSearched) Record(outcome, turn.path, state);
}

ScanOutcome SearchEngine::Impl::ReadSegmented(int fd, const struct stat& st, const SegmentCut& cut,
                                              const FileTurn& turn, WorkerState& state) {
  auto file = std::make_shared<SegmentedLines>(cut, WholeWords());
  file->dir = turn.dir;
  file->name = turn.path.substr(turn.nameAt);
  file->link = turn.link;
  file->device = st.st_dev;
  file->inode = st.st_ino;
  {
    std::lock_guard lock(sideMutex);
    for (int k = 1; k < cut.Parts(); ++k) sideParts.emplace_back(file, k);
  }
  ordered->OfferSideWork(static_cast<std::size_t>(cut.Parts() - 1));
  state.lines.clear();
  return file->Read(fd, *state.lineReader, &state.lines, state.drain, &cancelled);
}

void SearchEngine::Impl::HelpSegment(WorkerState& state) {
  std::pair<std::shared_ptr<SegmentedLines>, int> part;
  {
    std::lock_guard lock(sideMutex);
    if (sideParts.empty()) return;
    part = std::move(sideParts.front());
    sideParts.pop_front();
  }
  SegmentedLines& file = *part.first;
  if (!file.Claim(part.second)) return;
  UniqueFd fd;
  if (!Cancelled()) {
    // Workers share no descriptors: each opens the file through its own chain.
    const int dirFd = state.chain.Open(file.dir);
    if (dirFd >= 0) fd = OpenEntry(dirFd, file.name.c_str(), file.link);
    struct stat st {};
    // Another file under the name (a save by rename) is left to the owner.
    if (fd && (::fstat(fd.Get(), &st) != 0 || st.st_dev != file.device || st.st_ino != file.inode))
      fd = UniqueFd();
  }
  file.Help(part.second, fd ? fd.Get() : -1, *state.lineReader, &cancelled);
}

bool SearchEngine::Impl::DrainLines(std::vector<HitLine>* lines, WorkerState& state) {
  for (; state.counted < lines->size(); ++state.counted)
    state.heldBytes += HeldBytes((*lines)[state.counted]);
  const bool goOn = ordered->Drain(*state.turn, lines, state.heldBytes);
  if (lines->empty()) state.counted = state.heldBytes = 0;
  return goOn && !Cancelled();
}

void SearchEngine::Impl::NoteRoot(int index, int error) {
  std::lock_guard lock(rootMutex);
  rootErrors[static_cast<std::size_t>(index)] = error;
}

SearchEngine::SearchEngine(SearchCriteria criteria, const SearchSwitches& switches)
    : m_impl(std::make_unique<Impl>(std::move(criteria), switches)) {}

SearchEngine::~SearchEngine() {
  Cancel();
  Wait();
}

void SearchEngine::Start(ISearchListener* listener) {
  Impl& impl = *m_impl;
  if (impl.matchers.fault) {
    impl.finished.store(true);
    return;
  }
  std::vector<WalkItem> roots;
  for (std::size_t i = 0; i < impl.criteria.roots.size(); ++i) {
    const std::string& root = impl.criteria.roots[i];
    DirRef dir = DirRef::Root(root, static_cast<int>(i));
    if (impl.ordered)
      impl.ordered->AddRoot(std::move(dir), root.empty() || root.back() == '/' ? root : root + '/');
    else
      roots.push_back({std::move(dir), root, nullptr, 0, 0});
  }
  impl.queue.PushAll(std::move(roots));
  // Without a courier, a listener is told from the workers, which may then
  // need the program's descriptors.
  const bool dropInherited = impl.courier.Start(listener, impl.startThread) || !listener;
  const int n = ThreadCount(impl.criteria.threads);
  impl.running.store(n);
  impl.threads.reserve(static_cast<std::size_t>(n));
  int started = 0;
  try {
    for (; started < n; ++started)
      impl.threads.push_back(
          impl.startThread([&impl, dropInherited] { impl.WorkerThread(dropInherited); }));
  } catch (const std::system_error&) {
    // The walk goes on with the threads that started, or on this one.
  }
  if (started == n) return;
  impl.Leave(started > 0 ? n - started : n - 1);
  if (started == 0) impl.Walk();
}

void SearchEngine::Cancel() {
  m_impl->cancelled.store(true);
  m_impl->queue.Stop();
  if (m_impl->ordered) m_impl->ordered->Stop();
}

bool SearchEngine::IsCancelled() const {
  return m_impl->Cancelled();
}

void SearchEngine::Wait() {
  for (std::thread& t : m_impl->threads)
    if (t.joinable()) t.join();
  m_impl->threads.clear();
  m_impl->courier.Join();
}

bool SearchEngine::IsFinished() const {
  return m_impl->finished.load();
}

std::vector<std::string> SearchEngine::TakeHits() {
  return TakeHitPaths().ToStrings();
}

HitPaths SearchEngine::TakeHitPaths() {
  // Once the walk is over its threads are idle: the last merge may use as many.
  return m_impl->board.Take(IsFinished() ? m_impl->cores : 1);
}

void SearchEngine::SetHitLineSink(IHitLineSink* sink) {
  if (m_impl->ordered) m_impl->ordered->SetSink(sink);
}

std::string SearchEngine::Progress() {
  return m_impl->progress.Take();
}

const std::optional<PatternError>& SearchEngine::PatternFault() const {
  return m_impl->matchers.fault;
}

std::vector<std::string> SearchEngine::TakeNotSearched() {
  std::lock_guard<std::mutex> lock(m_impl->notSearchedMutex);
  return std::exchange(m_impl->notSearched, {});
}

bool SearchEngine::LastRootListed() const {
  std::lock_guard lock(m_impl->rootMutex);
  const std::vector<int>& errors = m_impl->rootErrors;
  for (auto it = errors.rbegin(); it != errors.rend(); ++it)
    if (*it != Impl::kNotEntered) return *it == 0;
  return false;
}

int SearchEngine::RootError(std::size_t index) const {
  std::lock_guard lock(m_impl->rootMutex);
  const std::vector<int>& errors = m_impl->rootErrors;
  return index < errors.size() && errors[index] != Impl::kNotEntered ? errors[index] : 0;
}

std::vector<std::string> SearchEngine::Run() {
  Start();
  Wait();
  return TakeHits();
}

void SearchEngine::SetThreadStarter(ThreadStarter start) {
  m_impl->startThread = std::move(start);
}

void SearchEngine::SetSegmentPlan(const SegmentPlan& plan) {
  m_impl->segments = plan;
}

}  // namespace pellora
