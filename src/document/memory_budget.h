#pragma once

#include <atomic>
#include <cstddef>

namespace pellora {

// What the lines of one load or paste may take: seven eighths of what the
// machine and the process allow, the rest kept for this program's other needs
// and the system's; no more than cap when cap is not 0.
std::size_t LineAllowance(std::size_t cap = 0);

// The memory the lines of one load may take, shared by the lists of a
// parallel load. Once a request is refused every later one is refused too,
// so that all of a load's threads give up at their next allocation.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit) : m_left(limit) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  bool Take(std::size_t bytes) {
    std::size_t left = m_left.load(std::memory_order_relaxed);
    while (!m_spent.load(std::memory_order_relaxed)) {
      if (bytes > left) {
        m_spent.store(true, std::memory_order_relaxed);
        break;
      }
      if (m_left.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed)) return true;
    }
    return false;
  }

 private:
  std::atomic<std::size_t> m_left;
  std::atomic<bool> m_spent{false};
};

}  // namespace pellora
