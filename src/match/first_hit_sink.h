#pragma once

#include <atomic>

#include "match/searcher.h"
#include "platform/yield_pump.h"

namespace pellora {

// The sink of the file list: the first hit ends the search. The pump, when
// given, runs between chunks; a set stop flag ends the search there.
class FirstHitSink final : public SearchSink {
 public:
  FirstHitSink(IYieldPump* pump, const std::atomic<bool>* stop,
               const std::atomic<bool>* stopToo = nullptr)
      : m_pump(pump), m_stop(stop), m_stopToo(stopToo) {}

  bool OnHit(const SinkHit&) override { return false; }
  bool OnChunk() override {
    if (m_pump) m_pump->PumpMessages();
    return !Set(m_stop) && !Set(m_stopToo);
  }

 private:
  static bool Set(const std::atomic<bool>* flag) {
    return flag && flag->load(std::memory_order_relaxed);
  }

  IYieldPump* m_pump;
  const std::atomic<bool>* m_stop;
  const std::atomic<bool>* m_stopToo;
};

}  // namespace pellora
