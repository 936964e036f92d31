/*
 * Passes calls from several threads to one listener thread through counters under a mutex.
 * HitsReady takes a ticket and blocks until m_told reaches it, while Loop calls the listener
 * unlocked and then publishes what it has told. Start must come first, since Direct reads m_thread
 * without the lock.
 */
#include "search/listener_courier.h"

#include <system_error>

namespace pellora {

bool ListenerCourier::Start(ISearchListener* listener, const ThreadStarter& start) {
  m_listener = listener;
  if (!listener) return false;
  try {
    m_thread = start([this] { Loop(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool ListenerCourier::Direct(void (ISearchListener::*call)()) {
  if (m_thread.joinable()) return false;
  if (m_listener) (m_listener->*call)();
  return true;
}

void ListenerCourier::HitsReady() {
  if (Direct(&ISearchListener::OnHitsReady)) return;
  std::unique_lock lock(m_mutex);
  const std::uint64_t ticket = ++m_asked;
  m_changed.notify_all();
  m_changed.wait(lock, [&] { return m_told >= ticket; });
}

void ListenerCourier::Finished() {
  if (Direct(&ISearchListener::OnSearchFinished)) return;
  std::lock_guard lock(m_mutex);
  m_finished = true;
  m_changed.notify_all();
}

void ListenerCourier::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_asked > m_told || m_finished; });
    // Calls that arrived together are told once: TakeHits takes every hit.
    if (m_asked > m_told) {
      // Copied before unlocking: if ticket 3 arrives while the listener is told of 1 and 2, m_told
      // becomes 2 and 3 gets another round.
      const std::uint64_t asked = m_asked;
      lock.unlock();
      m_listener->OnHitsReady();
      lock.lock();
      m_told = asked;
      m_changed.notify_all();
      continue;
    }
    lock.unlock();
    m_listener->OnSearchFinished();
    return;
  }
}

void ListenerCourier::Join() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace pellora
