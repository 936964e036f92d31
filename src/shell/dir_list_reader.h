#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pellora {

// Lists a directory's files by an extension text on a thread of its own, so
// that a huge directory never holds up the window. The newest request wins:
// an older one's names are never delivered.
class DirListReader : public QObject {
  Q_OBJECT

 public:
  using Deliver = std::function<void(std::vector<std::string> names)>;

  // deliver runs on this object's thread, once per request that stays the newest.
  explicit DirListReader(Deliver deliver, QObject* parent = nullptr);
  ~DirListReader() override;

  // The ordinary files of dir that fit "*" + an extension item, each once,
  // in list order.
  static std::vector<std::string> List(const std::string& dir, const std::string& extensions);

  void Request(std::string dir, std::string extensions);
  // Nothing asked so far is delivered.
  void Cancel();
  bool IsReading() const { return m_delivered != m_generation; }

 private:
  struct Job {
    std::uint64_t generation;
    std::string dir, extensions;
  };

  bool StartThread();
  void Work();
  void Finish(std::uint64_t generation, std::vector<std::string> names);

  Deliver m_deliver;
  std::uint64_t m_generation = 0;  // the newest request; this object's thread only
  std::uint64_t m_delivered = 0;   // the newest delivered or cancelled; likewise
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<Job> m_pending;  // guarded by m_mutex
  bool m_stop = false;           // guarded by m_mutex
  std::thread m_thread;
};

}  // namespace pellora
