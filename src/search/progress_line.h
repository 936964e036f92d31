#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/yield_pump.h"

namespace pellora {

// The progress line: a worker writes it only when it has been asked for
// one, so a walk of many files pays one relaxed load per file.
class ProgressLine {
 public:
  bool Wanted() const { return m_wanted.load(std::memory_order_relaxed); }
  void Post(const std::string& text) {
    if (!m_wanted.exchange(false, std::memory_order_relaxed)) return;
    std::lock_guard lock(m_mutex);
    m_text = text;
  }
  // The last line posted; the next one is asked for.
  std::string Take() {
    std::string text;
    {
      std::lock_guard lock(m_mutex);
      text = m_text;
    }
    m_wanted.store(true, std::memory_order_relaxed);
    return text;
  }

 private:
  std::atomic<bool> m_wanted{true};
  std::mutex m_mutex;
  std::string m_text;  // guarded by m_mutex
};

// Runs between the chunks of a large file, so that the progress line can
// name a file whose scan began before the line was asked for.
class ProgressPump : public IYieldPump {
 public:
  ProgressPump(ProgressLine& line, const std::string& path) : m_line(line), m_path(path) {}
  void PumpMessages() override {
    if (m_line.Wanted()) m_line.Post(m_path);
  }

 private:
  ProgressLine& m_line;
  const std::string& m_path;
};

}  // namespace pellora
