/*
 * Lists directories on a worker thread and brings the newest result back to the object's own
 * thread. Request numbers each job and puts it in a single pending slot; Work takes it, lists it
 * and queues a call to Finish. Finish drops a result whose number a later Request or Cancel has
 * overtaken. The counters are used without the mutex, so only the object's thread may touch them.
 */
#include "shell/dir_list_reader.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "platform/list_order.h"
#include "search/dir_listing.h"
#include "search/split_list.h"

namespace pellora {

DirListReader::DirListReader(Deliver deliver, QObject* parent)
    : QObject(parent), m_deliver(std::move(deliver)) {}

DirListReader::~DirListReader() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  // Work looks at m_stop only between jobs, so this waits for a running listing to end. Calls to
  // Finish still queued go away with the object.
  if (m_thread.joinable()) m_thread.join();
}

std::vector<std::string> DirListReader::List(const std::string& dir,
                                             const std::string& extensions) {
  std::vector<std::string> names;
  for (const std::string& item : ExtensionItems(extensions)) {
    std::vector<std::string> listed = ListOrdinaryFiles(dir, item);
    names.insert(names.end(), std::make_move_iterator(listed.begin()),
                 std::make_move_iterator(listed.end()));
  }
  // Brings equal names together, which std::unique needs, as it drops only neighbours.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  // A file that two items fit is listed once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void DirListReader::Request(std::string dir, std::string extensions) {
  Job job{++m_generation, std::move(dir), std::move(extensions)};
  if (!StartThread()) {
    // Without a thread of its own the listing is done here.
    Finish(job.generation, List(job.dir, job.extensions));
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    // Replaces a job not yet taken: if requests 2 and 3 arrive while 1 is being listed, 2 is never
    // listed and the result of 1 is dropped.
    m_pending = std::move(job);
  }
  m_wake.notify_one();
}

void DirListReader::Cancel() {
  // Moving both counters makes results under way stale and IsReading false at once.
  m_delivered = ++m_generation;
  std::lock_guard lock(m_mutex);
  m_pending.reset();
}

bool DirListReader::StartThread() {
  // One thread serves all requests; a failed start is tried again at the next one.
  if (m_thread.joinable()) return true;
  try {
    m_thread = std::thread(&DirListReader::Work, this);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void DirListReader::Work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || m_pending.has_value(); });
    if (m_stop) return;
    Job job = std::move(*m_pending);
    m_pending.reset();
    // Listing without the lock keeps Request and Cancel from waiting on a slow directory.
    lock.unlock();
    std::vector<std::string> names = List(job.dir, job.extensions);
    QMetaObject::invokeMethod(
        this,
        [this, generation = job.generation, names = std::move(names)]() mutable {
          Finish(generation, std::move(names));
        },
        Qt::QueuedConnection);
    lock.lock();
  }
}

void DirListReader::Finish(std::uint64_t generation, std::vector<std::string> names) {
  if (generation != m_generation) return;
  // Set before the callback, so IsReading is already false inside it.
  m_delivered = generation;
  m_deliver(std::move(names));
}

}  // namespace pellora
