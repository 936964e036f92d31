/*
 * Passes a fixed set of buffers between a filling thread and a writing thread, with one mutex over
 * both index queues. Next takes a free index, Submit queues it with its byte count, and Loop
 * writes the block and frees it. Submit refers to the block Next gave last, so the two calls must
 * alternate.
 */
#include "document/block_writer.h"

#include <new>
#include <system_error>

namespace pellora {

BlockWriter::BlockWriter(AtomicFileWriter& out, std::size_t blockBytes, std::size_t blocks)
    : m_out(out) {
  for (std::size_t i = 0; i < blocks; ++i) {
    std::vector<char> block;
    try {
      block.resize(blockBytes);
    } catch (const std::bad_alloc&) {
      // With m_failed set as well, Next returns null at once instead of waiting.
      m_noMemory = m_failed = true;
      return;
    }
    m_blocks.push_back(std::move(block));
    m_free.push_back(i);
  }
  try {
    m_thread = std::thread(&BlockWriter::Loop, this);
  } catch (const std::system_error&) {
    m_inline = true;
  }
}

BlockWriter::~BlockWriter() {
  Finish();
}

char* BlockWriter::Next() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_free.empty() || m_failed; });
  if (m_failed) return nullptr;
  m_current = m_free.back();
  m_free.pop_back();
  return m_blocks[m_current].data();
}

void BlockWriter::Submit(std::size_t bytes) {
  if (m_inline) {
    std::lock_guard lock(m_mutex);
    if (!m_out.Write(m_blocks[m_current].data(), bytes)) m_failed = true;
    m_free.push_back(m_current);
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    m_full.emplace_back(m_current, bytes);
  }
  m_changed.notify_all();
}

bool BlockWriter::Finish() {
  {
    std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
  return !m_failed;
}

void BlockWriter::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return !m_full.empty() || m_closing; });
    // Closing alone does not end the loop: blocks still queued are written first.
    if (m_full.empty()) return;
    auto [block, bytes] = m_full.front();
    m_full.pop_front();
    // Unlocked during the write, so that the filler can take and queue other blocks.
    lock.unlock();
    bool ok = m_out.Write(m_blocks[block].data(), bytes);
    lock.lock();
    if (!ok) m_failed = true;
    m_free.push_back(block);
    m_changed.notify_all();
  }
}

}  // namespace pellora
