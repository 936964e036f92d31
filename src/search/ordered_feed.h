#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <vector>

#include "document/hit_lines.h"
#include "search/dir_node.h"

namespace pellora {

// Receives the hit lines of a search, file by file in the results order: a
// file's lines may come in several calls, in order, and the next file's
// only after its last. Called on the search's threads, one call at a time.
class IHitLineSink {
 public:
  virtual ~IHitLineSink() = default;
  // False ends the search (the reader has gone).
  virtual bool Lines(const std::string& path, const std::vector<HitLine>& lines) = 0;
  // Nothing more is ready for now: a moment to let written lines go out.
  virtual void Idle() {}
};

// The room a line takes while it is held, as the feed's bounds count it.
inline std::size_t HeldBytes(const HitLine& line) {
  return line.text.size() + sizeof line;
}

// A file of the walk with its place in the results order.
struct FileTurn {
  DirRef dir;
  std::string path;         // the full path, as results show it
  std::size_t nameAt = 0;   // where the name begins in path
  bool link = false;        // listed as a symbolic link
  std::uint64_t place = 0;  // 0, 1, 2... in the results order
};

// The walk of a search that prints hit lines. Directories are listed on
// every worker, least path first; a file's turn in the results order is
// known once no directory still to list has a path before it (everything
// under a directory sorts after its path with '/'), and the workers scan
// the files in parallel while their lines reach the sink in turn. Lines that
// wait for their turn are held within a bound: beyond it a worker waits for
// its file's turn, or for the turns to catch up before it takes another file;
// a worker whose finished file reaches the bound gives back the files it has
// not begun, and while the bound holds only the file whose turn it is is
// taken, one at a time.
class OrderedFeed {
 public:
  // The sorted files of one listed directory, placed in turn from the front.
  struct Run;
  // The places [first, end) a worker has taken together, first being its
  // key in m_taken, and how many of them from the first it has finished.
  // Its worker counts a file without lines here alone, without the feed's
  // lock, and the turn finds it there, so that most files take the lock
  // once per batch, not twice each.
  struct Taken {
    std::uint64_t end = 0;
    std::atomic<std::size_t> finished{0};
  };
  // Consecutive files of one run, with the place of the first.
  struct Slice {
    std::shared_ptr<Run> run;
    std::size_t begin = 0, end = 0;
    std::uint64_t place = 0;
    Taken* taken = nullptr;  // while a worker holds it
  };
  // One worker's share: the files it has taken and not begun, in turn
  // order, and where the one it reads is counted.
  struct Worker {
    std::deque<Slice> taken;
    Taken* reading = nullptr;
  };

  // What a directory's listing gives the walk: its subdirectories and files.
  class Children {
   public:
    // path ends with '/'.
    void AddDirectory(DirRef dir, std::string path);
    void AddFile(const DirRef& dir, std::string path, std::size_t nameAt, bool link);

   private:
    friend class OrderedFeed;
    struct Item {
      std::string path;
      std::string key;  // path with its letters folded, compared first
      DirRef dir;
      std::size_t nameAt = 0;
      bool link = false;
      std::uint64_t order = 0;  // ties (a root given twice) go in the order met
    };
    std::vector<Item> m_dirs, m_files;
  };
  // Lists the directory (path ending with '/', or empty for the working
  // directory) into out.
  using Lister = std::function<void(const DirRef& dir, const std::string& path, Children& out)>;
  // Runs one piece of side work offered to the walk's workers.
  using SideWork = std::function<void()>;

  // Before the walk starts; without a sink the lines are dropped.
  void SetSink(IHitLineSink* sink) { m_sink = sink; }
  // Before the walk starts, in order.
  void AddRoot(DirRef root, std::string path);
  // The worker's next file, which may first list directories for everyone;
  // false when the walk is over or stopped.
  // A worker with no file begun first runs the side work offered.
  bool Next(Worker& worker, FileTurn* turn, const Lister& list, const SideWork& side = {});
  // count pieces of side work wait for the workers: each is one call of
  // Next's side.
  void OfferSideWork(std::size_t count);
  // Some of the lines of a file being read, held lineBytes bytes of text;
  // taken (the vector emptied) when it is the file's turn. False: stop reading.
  bool Drain(const FileTurn& turn, std::vector<HitLine>* lines, std::size_t lineBytes);
  // The file's last lines; every file handed out must be finished, each
  // before the worker's next.
  void Finish(Worker& worker, FileTurn turn, std::vector<HitLine> lines);
  // Ends the walk: Next gives nothing more and no line reaches the sink.
  void Stop();
  bool Stopped() const { return m_stopped.load(std::memory_order_relaxed); }
  // The bytes of lines held for their turn now, and the most held at once.
  std::size_t WaitingBytes() const;
  std::size_t PeakWaitingBytes() const;

 private:
  using Item = Children::Item;
  // The results order, ties in the order met.
  static bool Before(const Item& a, const Item& b);
  struct Later {
    bool operator()(const Item& a, const Item& b) const { return Before(b, a); }
  };
  using Heap = std::priority_queue<Item, std::vector<Item>, Later>;
  // The lines of a finished file whose turn has not come.
  struct Waiting {
    std::string path;
    std::vector<HitLine> lines;
    std::size_t bytes = 0;
  };
  // Lists the least directories still to list; the caller holds lock, and
  // holds it again afterwards.
  void ListNext(std::unique_lock<std::mutex>& lock, const Lister& list);
  // Hands out, in turn, the files that nothing still to list can precede.
  void Place();
  // A listed directory's subdirectories and files; the caller holds m_mutex.
  void Add(Children& found, std::shared_ptr<Run> run);
  // Whether no directory still to list comes before dir.
  bool Least(const Item& dir) const;
  // The least of what may still precede the files of the run best.
  const Item* Bound(const Run* best) const;
  // Writes lines whose turn it is, stopping the walk when the sink refuses
  // them; the caller holds m_mutex.
  void Write(const std::string& path, const std::vector<HitLine>& lines);
  bool MayTake() const;
  // Whom to wake when there is work; told after the lock is let go.
  enum class Wake { kNone, kOne, kAll };
  Wake WakeWanted() const;
  void Notify(Wake wake);
  // Whether the file whose turn it is waits to be taken.
  bool TurnReady() const;
  // Whether the held lines have reached their bound.
  bool OverBound() const;
  // A few files from the front, to the worker.
  void Take(Worker& worker);
  // The worker's files not begun go back to the ready ones, in turn order.
  void GiveBack(Worker& worker);
  // Holds or writes the lines of a finished file; the caller holds m_mutex.
  void Keep(std::uint64_t place, std::string path, std::vector<HitLine> lines);
  // Moves the turn over the finished files, writing their held lines; true
  // when it moved. The caller holds m_mutex.
  bool Advance();
  bool Exhausted() const;

  IHitLineSink* m_sink = nullptr;
  std::atomic<bool> m_stopped{false};

  mutable std::mutex m_mutex;
  std::condition_variable m_work;      // a file to take, a directory to list, or the end
  std::condition_variable m_turned;    // the turn has moved on
  int m_sleepers = 0;                  // guarded by m_mutex; waiting on m_work
  int m_turnSleepers = 0;              // guarded by m_mutex; waiting on m_turned
  Heap m_dirs;                         // guarded by m_mutex; still to list
  std::vector<const Item*> m_listing;  // guarded by m_mutex; being listed
  // Guarded by m_mutex: listed, not all placed yet; few at a time.
  std::vector<std::shared_ptr<Run>> m_runs;
  std::uint64_t m_added = 0;      // guarded by m_mutex
  std::uint64_t m_nextPlace = 0;  // guarded by m_mutex
  std::deque<Slice> m_ready;      // guarded by m_mutex; in turn order
  std::size_t m_readyFiles = 0;   // guarded by m_mutex; in m_ready
  std::size_t m_sideWork = 0;     // guarded by m_mutex; offered, not yet run
  // The place whose lines go next; written under m_mutex. A worker counts
  // a file without lines and then reads the turn, while the turn is moved
  // and then the count read, all sequentially consistent: one of the two
  // sees the other, so no finished file holds the turn up.
  std::atomic<std::uint64_t> m_turn{0};
  // Guarded by m_mutex, but for the counts: what the workers have taken
  // and the turn has not passed, by first place. The nodes stay put while
  // others come and go.
  std::map<std::uint64_t, Taken> m_taken;
  std::map<std::uint64_t, Waiting> m_held;  // guarded by m_mutex; by place
  std::size_t m_waitingBytes = 0;           // guarded by m_mutex
  std::size_t m_peakBytes = 0;              // guarded by m_mutex
};

}  // namespace pellora
