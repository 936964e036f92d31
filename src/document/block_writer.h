#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"

namespace pellora {

// Writes blocks to a file on a thread of its own, so that the writing of one
// block overlaps the making of the next. One thread fills blocks: Next gives a
// free one, Submit queues it; Finish waits until every block is written.
class BlockWriter {
 public:
  BlockWriter(AtomicFileWriter& out, std::size_t blockBytes, std::size_t blocks = 3);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // False when memory for the blocks could not be had; nothing is written then.
  bool Ready() const { return !m_blocks.empty() && !m_noMemory; }
  // Null when a write has failed (or the writer is not ready).
  char* Next();
  void Submit(std::size_t bytes);
  // False when any write failed.
  bool Finish();

 private:
  void Loop();

  AtomicFileWriter& m_out;
  std::vector<std::vector<char>> m_blocks;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::pair<std::size_t, std::size_t>> m_full;  // guarded by m_mutex
  std::vector<std::size_t> m_free;                         // guarded by m_mutex
  bool m_closing = false;                                  // guarded by m_mutex
  bool m_failed = false;                                   // guarded by m_mutex
  std::size_t m_current = 0;  // the block handed out by Next; filler thread only
  bool m_noMemory = false;
  bool m_inline = false;  // no thread could be started: Submit writes at once
  std::thread m_thread;
};

}  // namespace pellora
