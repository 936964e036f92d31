#include "search/ordered_feed.h"

#include <algorithm>

#include "search/split_list.h"

namespace pellora {
namespace {

// Files whose turn is known, ahead of the workers: while fewer are ready,
// a worker lists a directory first.
constexpr std::size_t kReadyLow = 64;
// Lines of finished files waiting for their turn, in bytes of text: beyond
// this no worker takes a new file but the one whose turn it is.
constexpr std::size_t kHeldBytes = 8 << 20;
// Lines of one file being read out of turn: beyond this its worker waits.
constexpr std::size_t kFileBytes = 2 << 20;
// Ready files a worker takes at once, at most.
constexpr std::size_t kTakeAtMost = 32;
// Directories a worker lists at once, at most.
constexpr std::size_t kListAtMost = 4;

std::size_t TextBytes(const std::vector<HitLine>& lines) {
  std::size_t bytes = 0;
  for (const HitLine& line : lines) bytes += HeldBytes(line);
  return bytes;
}

}  // namespace

struct OrderedFeed::Run {
  std::vector<Item> files;  // in the results order
  std::size_t next = 0;     // the first not placed yet
};

namespace {

// The taken slice's files leave it one by one, each taken by this worker only.
bool NextTaken(OrderedFeed::Worker& worker, FileTurn* turn) {
  if (worker.taken.empty()) return false;
  OrderedFeed::Slice& slice = worker.taken.front();
  auto& file = slice.run->files[slice.begin++];
  *turn = {file.dir, std::move(file.path), file.nameAt, file.link, slice.place++};
  worker.reading = slice.taken;
  if (slice.begin == slice.end) worker.taken.pop_front();
  return true;
}

}  // namespace

// The folded keys order as ListTextLess orders the paths, at memcmp's speed.
bool OrderedFeed::Before(const Item& a, const Item& b) {
  if (const int by = a.key.compare(b.key)) return by < 0;
  if (const int by = a.path.compare(b.path)) return by < 0;
  return a.order < b.order;
}

void OrderedFeed::Children::AddDirectory(DirRef dir, std::string path) {
  std::string key = LowerAscii(path);
  m_dirs.push_back({std::move(path), std::move(key), std::move(dir), 0, false, 0});
}

void OrderedFeed::Children::AddFile(const DirRef& dir, std::string path, std::size_t nameAt,
                                    bool link) {
  std::string key = LowerAscii(path);
  m_files.push_back({std::move(path), std::move(key), dir, nameAt, link, 0});
}

void OrderedFeed::AddRoot(DirRef root, std::string path) {
  std::string key = LowerAscii(path);
  std::lock_guard lock(m_mutex);
  m_dirs.push({std::move(path), std::move(key), std::move(root), 0, false, m_added++});
}

// Ready files are in turn order, and every earlier one has been taken.
bool OrderedFeed::TurnReady() const {
  return !m_ready.empty() && m_ready.front().place == m_turn;
}

bool OrderedFeed::OverBound() const {
  return m_waitingBytes >= kHeldBytes;
}

bool OrderedFeed::MayTake() const {
  return !m_ready.empty() && (TurnReady() || !OverBound());
}

void OrderedFeed::Take(Worker& worker) {
  // The first files ready, beginning with the one whose turn it is when it
  // waits; that one alone while the bound holds.
  std::size_t count = OverBound() ? 1 : std::clamp<std::size_t>(m_readyFiles / 2, 1, kTakeAtMost);
  m_readyFiles -= std::min(count, m_readyFiles);
  while (count > 0 && !m_ready.empty()) {
    Slice& front = m_ready.front();
    Slice slice{front.run, front.begin, front.begin + count, front.place};
    if (front.end - front.begin <= count) {
      slice = std::move(front);
      m_ready.pop_front();
    } else {
      front.begin += count;
      front.place += count;
    }
    count -= slice.end - slice.begin;
    slice.taken = &m_taken[slice.place];
    slice.taken->end = slice.place + (slice.end - slice.begin);
    worker.taken.push_back(std::move(slice));
  }
}

void OrderedFeed::GiveBack(Worker& worker) {
  for (Slice& slice : worker.taken) {
    // The slice of the file just finished keeps the files begun.
    if (slice.taken == worker.reading)
      slice.taken->end = slice.place;
    else
      m_taken.erase(slice.place);
    slice.taken = nullptr;
    m_readyFiles += slice.end - slice.begin;
    const auto at = std::upper_bound(
        m_ready.begin(), m_ready.end(), slice.place,
        [](std::uint64_t place, const Slice& ready) { return place < ready.place; });
    m_ready.insert(at, std::move(slice));
  }
  worker.taken.clear();
}

// A file still being read may yet offer side work: the workers stay for it.
bool OrderedFeed::Exhausted() const {
  return m_sideWork == 0 && m_taken.empty() && m_ready.empty() && m_dirs.empty() &&
         m_listing.empty() && m_runs.empty();
}

bool OrderedFeed::Next(Worker& worker, FileTurn* turn, const Lister& list, const SideWork& side) {
  if (Stopped()) return false;
  if (NextTaken(worker, turn)) return true;
  std::unique_lock lock(m_mutex);
  for (;;) {
    if (Stopped()) return false;
    if (m_sideWork > 0 && side) {
      --m_sideWork;
      const Wake wake = WakeWanted();
      lock.unlock();
      Notify(wake);
      side();
      lock.lock();
      continue;
    }
    if (m_readyFiles < kReadyLow && !m_dirs.empty()) {
      ListNext(lock, list);
      continue;
    }
    if (MayTake()) {
      Take(worker);
      const Wake wake = WakeWanted();
      lock.unlock();
      Notify(wake);
      return NextTaken(worker, turn);
    }
    if (Exhausted()) {
      lock.unlock();
      Notify(Wake::kAll);
      return false;
    }
    ++m_sleepers;
    m_work.wait(lock);
    --m_sleepers;
  }
}

// One sleeper at a time, each waking the next while there is work, so that
// a file or a directory never wakes every worker.
OrderedFeed::Wake OrderedFeed::WakeWanted() const {
  if (m_sleepers == 0) return Wake::kNone;
  if (Exhausted()) return Wake::kAll;
  if (m_sideWork > 0) return Wake::kOne;
  if ((m_readyFiles < kReadyLow && !m_dirs.empty()) || MayTake()) return Wake::kOne;
  return Wake::kNone;
}

void OrderedFeed::Notify(Wake wake) {
  if (wake == Wake::kAll)
    m_work.notify_all();
  else if (wake == Wake::kOne)
    m_work.notify_one();
}

void OrderedFeed::OfferSideWork(std::size_t count) {
  {
    std::lock_guard lock(m_mutex);
    m_sideWork += count;
  }
  m_work.notify_all();
}

void OrderedFeed::ListNext(std::unique_lock<std::mutex>& lock, const Lister& list) {
  // While many wait, a few at once, so that the lock is taken once for them.
  const std::size_t count = std::clamp<std::size_t>(m_dirs.size() / 4, 1, kListAtMost);
  std::vector<Item> dirs;
  dirs.reserve(count);  // m_listing points into it
  for (std::size_t i = 0; i < count; ++i) {
    dirs.push_back(std::move(const_cast<Item&>(m_dirs.top())));
    m_dirs.pop();
    m_listing.push_back(&dirs.back());
  }
  const Wake wake = WakeWanted();
  lock.unlock();
  Notify(wake);
  std::vector<Children> found(count);
  std::vector<std::shared_ptr<Run>> runs(count);
  for (std::size_t i = 0; i < count; ++i) {
    list(dirs[i].dir, dirs[i].path, found[i]);
    // Sorted here, so that the lock is held briefly for the whole directory.
    runs[i] = std::make_shared<Run>();
    runs[i]->files = std::move(found[i].m_files);
    std::sort(runs[i]->files.begin(), runs[i]->files.end(), Before);
  }
  lock.lock();
  // Only the least directory still to list holds files back: its listing
  // alone may let some go. The first taken is the least of these.
  const bool least = Least(dirs.front());
  for (std::size_t i = 0; i < count; ++i) {
    m_listing.erase(std::find(m_listing.begin(), m_listing.end(), &dirs[i]));
    Add(found[i], std::move(runs[i]));
  }
  if (least) Place();
}

void OrderedFeed::Add(Children& found, std::shared_ptr<Run> run) {
  for (Item& sub : found.m_dirs) {
    sub.order = m_added++;
    m_dirs.push(std::move(sub));
  }
  if (run->files.empty()) return;
  // A root given twice lists its files twice: the first met go first.
  const std::uint64_t order = m_added++;
  for (Item& file : run->files) file.order = order;
  m_runs.push_back(std::move(run));
}

bool OrderedFeed::Least(const Item& dir) const {
  if (!m_dirs.empty() && Before(m_dirs.top(), dir)) return false;
  for (const Item* listing : m_listing)
    if (Before(*listing, dir)) return false;
  return true;
}

const OrderedFeed::Item* OrderedFeed::Bound(const Run* best) const {
  const Item* bound = m_dirs.empty() ? nullptr : &m_dirs.top();
  auto lower = [&bound](const Item& item) {
    if (!bound || Before(item, *bound)) bound = &item;
  };
  for (const Item* listing : m_listing) lower(*listing);
  for (const auto& run : m_runs)
    if (run.get() != best) lower(run->files[run->next]);
  return bound;
}

void OrderedFeed::Place() {
  for (;;) {
    auto best = m_runs.end();
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
      if (best == m_runs.end() || Before((*it)->files[(*it)->next], (*best)->files[(*best)->next]))
        best = it;
    if (best == m_runs.end()) return;
    Run& run = **best;
    // A file shares no path with a directory, whose path ends with '/'.
    const Item* bound = Bound(&run);
    const auto from = run.files.begin() + static_cast<std::ptrdiff_t>(run.next);
    const std::size_t end =
        bound ? static_cast<std::size_t>(std::lower_bound(from, run.files.end(), *bound, Before) -
                                         run.files.begin())
              : run.files.size();
    if (end == run.next) return;
    m_ready.push_back({*best, run.next, end, m_nextPlace});
    m_nextPlace += end - run.next;
    m_readyFiles += end - run.next;
    run.next = end;
    if (end == run.files.size()) m_runs.erase(best);
  }
}

bool OrderedFeed::Drain(const FileTurn& turn, std::vector<HitLine>* lines, std::size_t lineBytes) {
  std::unique_lock lock(m_mutex);
  if (turn.place != m_turn && (lineBytes < kFileBytes || TurnReady())) return !Stopped();
  // The file whose turn it is is being read, and never waits: the turn comes.
  ++m_turnSleepers;
  m_turned.wait(lock, [&] { return turn.place == m_turn || TurnReady() || Stopped(); });
  --m_turnSleepers;
  if (turn.place != m_turn) return !Stopped();
  if (Stopped()) return false;
  Write(turn.path, *lines);
  lines->clear();
  if (m_sink && !Stopped()) m_sink->Idle();
  return !Stopped();
}

void OrderedFeed::Finish(Worker& worker, FileTurn turn, std::vector<HitLine> lines) {
  Taken& counted = *worker.reading;
  // A file without lines is only counted, for the turn to find, unless the
  // turn is its own.
  if (lines.empty()) {
    counted.finished.fetch_add(1);
    if (turn.place != m_turn.load()) return;
  }
  std::lock_guard lock(m_mutex);
  if (!lines.empty()) {
    Keep(turn.place, std::move(turn.path), std::move(lines));
    counted.finished.fetch_add(1);
  }
  bool moved = Advance();
  if (OverBound() && !worker.taken.empty()) {
    GiveBack(worker);
    // The slice cut short may end where the turn stands.
    moved = Advance() || moved;
  }
  if (moved) {
    if (m_sink && !Stopped()) m_sink->Idle();
    if (m_turnSleepers > 0) m_turned.notify_all();
  }
  // Held lines have gone, or files have come back: a worker kept back may
  // take a file again.
  Notify(WakeWanted());
}

void OrderedFeed::Keep(std::uint64_t place, std::string path, std::vector<HitLine> lines) {
  if (place == m_turn) {
    Write(path, lines);
    return;
  }
  const std::size_t bytes = TextBytes(lines);
  m_waitingBytes += bytes;
  m_peakBytes = std::max(m_peakBytes, m_waitingBytes);
  m_held.emplace(place, Waiting{std::move(path), std::move(lines), bytes});
}

bool OrderedFeed::Advance() {
  const std::uint64_t from = m_turn;
  while (!m_taken.empty()) {
    const auto front = m_taken.begin();
    const std::uint64_t turn = m_turn;
    if (turn == front->second.end) {
      m_taken.erase(front);
      continue;
    }
    // The turn's file waits to be taken, or to be finished.
    if (front->first > turn || turn - front->first >= front->second.finished) break;
    if (!m_held.empty() && m_held.begin()->first == turn) {
      Waiting& next = m_held.begin()->second;
      Write(next.path, next.lines);
      m_waitingBytes -= next.bytes;
      m_held.erase(m_held.begin());
    }
    m_turn = turn + 1;
  }
  return m_turn != from;
}

void OrderedFeed::Write(const std::string& path, const std::vector<HitLine>& lines) {
  if (lines.empty() || Stopped() || !m_sink) return;
  if (m_sink->Lines(path, lines)) return;
  m_stopped.store(true);
  m_work.notify_all();
  m_turned.notify_all();
}

std::size_t OrderedFeed::WaitingBytes() const {
  std::lock_guard lock(m_mutex);
  return m_waitingBytes;
}

std::size_t OrderedFeed::PeakWaitingBytes() const {
  std::lock_guard lock(m_mutex);
  return m_peakBytes;
}

void OrderedFeed::Stop() {
  m_stopped.store(true);
  // Taken so that no waiter misses the news between its test and its wait.
  std::lock_guard lock(m_mutex);
  m_work.notify_all();
  m_turned.notify_all();
}

}  // namespace pellora
