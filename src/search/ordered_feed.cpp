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
constexpr std::size_t kTakeAtMost = 16;

std::size_t TextBytes(const std::vector<HitLine>& lines) {
  std::size_t bytes = 0;
  for (const HitLine& line : lines) bytes += line.text.size() + sizeof line;
  return bytes;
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

bool OrderedFeed::MayTake() const {
  return !m_ready.empty() && (TurnReady() || m_waitingBytes < kHeldBytes);
}

void OrderedFeed::Take(Worker& worker) {
  // Consecutive files, mostly of one directory, beginning with the one
  // whose turn it is when it waits.
  const std::size_t count = std::clamp<std::size_t>(m_ready.size() / 8, 1, kTakeAtMost);
  for (std::size_t i = 0; i < count && !m_ready.empty(); ++i) {
    worker.taken.push_back(std::move(m_ready.front()));
    m_ready.pop_front();
  }
}

void OrderedFeed::Report(Worker& worker) {
  for (FileTurn& turn : worker.finished) FinishLocked(std::move(turn), {});
  worker.finished.clear();
}

bool OrderedFeed::Exhausted() const {
  return m_ready.empty() && m_dirs.empty() && m_listing.empty() && m_files.empty();
}

bool OrderedFeed::Next(Worker& worker, FileTurn* turn, const Lister& list) {
  if (!worker.taken.empty() && !Stopped()) {
    *turn = std::move(worker.taken.front());
    worker.taken.pop_front();
    return true;
  }
  std::unique_lock lock(m_mutex);
  Report(worker);
  for (;;) {
    if (Stopped()) return false;
    if (m_ready.size() < kReadyLow && !m_dirs.empty()) {
      ListNext(lock, list);
      continue;
    }
    if (MayTake()) {
      Take(worker);
      *turn = std::move(worker.taken.front());
      worker.taken.pop_front();
      WakeWorker();
      return true;
    }
    if (Exhausted()) return false;
    ++m_sleepers;
    m_work.wait(lock);
    --m_sleepers;
  }
}

// One sleeper at a time, each waking the next while there is work, so that
// a file or a directory never wakes every worker.
void OrderedFeed::WakeWorker() {
  if (m_sleepers == 0) return;
  if (Exhausted())
    m_work.notify_all();
  else if ((m_ready.size() < kReadyLow && !m_dirs.empty()) || MayTake())
    m_work.notify_one();
}

void OrderedFeed::ListNext(std::unique_lock<std::mutex>& lock, const Lister& list) {
  Item dir = std::move(const_cast<Item&>(m_dirs.top()));
  m_dirs.pop();
  m_listing.push_back(&dir);
  WakeWorker();
  lock.unlock();
  Children found;
  list(dir.dir, dir.path, found);
  lock.lock();
  m_listing.erase(std::find(m_listing.begin(), m_listing.end(), &dir));
  for (Item& sub : found.m_dirs) {
    sub.order = m_added++;
    m_dirs.push(std::move(sub));
  }
  for (Item& file : found.m_files) {
    file.order = m_added++;
    m_files.push(std::move(file));
  }
  Place();
  WakeWorker();
}

bool OrderedFeed::Placeable(const Item& file) const {
  // A file shares no path with a directory, whose path ends with '/'.
  if (!m_dirs.empty() && !Before(file, m_dirs.top())) return false;
  for (const Item* listing : m_listing)
    if (!Before(file, *listing)) return false;
  return true;
}

void OrderedFeed::Place() {
  while (!m_files.empty() && Placeable(m_files.top())) {
    Item file = std::move(const_cast<Item&>(m_files.top()));
    m_files.pop();
    m_ready.push_back(
        {std::move(file.dir), std::move(file.path), file.nameAt, file.link, m_nextPlace++});
  }
}

bool OrderedFeed::Drain(Worker& worker, const FileTurn& turn, std::vector<HitLine>* lines,
                        std::size_t lineBytes) {
  std::unique_lock lock(m_mutex);
  // The files finished before this one may hold up its turn.
  Report(worker);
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
  // A file without lines waits to be told with the worker's next batch,
  // unless the turn is its own.
  if (lines.empty() && turn.place != m_turn.load(std::memory_order_relaxed) && !Stopped()) {
    worker.finished.push_back(std::move(turn));
    return;
  }
  std::lock_guard lock(m_mutex);
  Report(worker);
  FinishLocked(std::move(turn), std::move(lines));
}

void OrderedFeed::FinishLocked(FileTurn turn, std::vector<HitLine> lines) {
  const std::size_t bytes = TextBytes(lines);
  if (turn.place != m_turn) {
    const std::size_t at = static_cast<std::size_t>(turn.place - m_turn);
    if (m_waiting.size() <= at) m_waiting.resize(at + 1);
    Waiting& slot = m_waiting[at];
    slot.bytes = bytes;
    if (!lines.empty()) slot.path = std::move(turn.path);
    slot.lines = std::move(lines);
    slot.done = true;
    m_waitingBytes += slot.bytes;
    return;
  }
  Write(turn.path, lines);
  // This file's slot, when later ones have been kept, goes with it.
  if (!m_waiting.empty()) m_waiting.pop_front();
  ++m_turn;
  while (!m_waiting.empty() && m_waiting.front().done) {
    Waiting& next = m_waiting.front();
    Write(next.path, next.lines);
    m_waitingBytes -= next.bytes;
    m_waiting.pop_front();
    ++m_turn;
  }
  if (m_sink && !Stopped()) m_sink->Idle();
  if (m_turnSleepers > 0) m_turned.notify_all();
  // Held lines have gone: a worker kept back may take a file again.
  WakeWorker();
}

void OrderedFeed::Write(const std::string& path, const std::vector<HitLine>& lines) {
  if (lines.empty() || Stopped() || !m_sink) return;
  if (m_sink->Lines(path, lines)) return;
  m_stopped.store(true);
  m_work.notify_all();
  m_turned.notify_all();
}

void OrderedFeed::Stop() {
  m_stopped.store(true);
  // Taken so that no waiter misses the news between its test and its wait.
  std::lock_guard lock(m_mutex);
  m_work.notify_all();
  m_turned.notify_all();
}

}  // namespace pellora
