#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "search/hit_paths.h"

namespace pellora {

// Where the workers hand their hits over, a sorted run at a time, and the
// controlling thread takes them; one lock per run, not per hit.
class HitBoard {
 public:
  // Whether runs wait to be taken.
  bool Waiting() const { return m_waiting.load(std::memory_order_relaxed); }
  // How often the hits have been taken so far.
  std::uint64_t Takes() const { return m_takes.load(std::memory_order_relaxed); }
  // True when nothing was waiting before: the listener is to be told.
  bool HandOver(HitPaths run);
  // Every run handed over since the last call, merged in list order on up
  // to threads threads.
  HitPaths Take(int threads = 1);

 private:
  std::mutex m_mutex;
  std::vector<HitPaths> m_runs;  // guarded by m_mutex; each in list order
  std::atomic<bool> m_waiting{false};
  std::atomic<std::uint64_t> m_takes{0};
};

// A worker's hits not yet handed over. They go to the board at once when it
// is empty, so that a trickle shows at once and the listener hears of the
// first hit; else when a take has passed them by, or when the worker is done.
class HitHold {
 public:
  // tell is called, on the worker's thread, when a run reaches an empty board.
  HitHold(HitBoard& board, std::function<void()> tell) : m_board(board), m_tell(std::move(tell)) {}
  void Add(std::string_view path);
  // Hands over what a take has passed by, if anything; one relaxed load else.
  void HandOverLate() {
    if (!m_held.empty() && m_board.Takes() != m_since) HandOver();
  }
  // Sorts what is held and hands it over.
  void HandOver();

 private:
  HitBoard& m_board;
  std::function<void()> m_tell;
  HitPaths m_held;
  std::uint64_t m_since = 0;  // the board's takes when the first hit held came
};

}  // namespace pellora
