#pragma once

namespace pellora {

// The main window's busy flag, as the parts below the window see it: a
// command that holds it keeps every other holder and tester out while it
// runs, also while it yields to the event loop.
class IBusyGate {
 public:
  virtual ~IBusyGate() = default;
  virtual bool IsBusy() const = 0;
  // False, holding nothing, when another command holds the flag.
  virtual bool TryHold() = 0;
  virtual void Release() = 0;
};

// A gate nothing else shares: for a view or a document without a window.
class LocalBusyGate final : public IBusyGate {
 public:
  bool IsBusy() const override { return m_busy; }
  bool TryHold() override {
    if (m_busy) return false;
    m_busy = true;
    return true;
  }
  void Release() override { m_busy = false; }

 private:
  bool m_busy = false;
};

// Holds the gate for one scope; held() is false when it was busy already.
class BusyHold {
 public:
  explicit BusyHold(IBusyGate& gate) : m_gate(gate), m_held(gate.TryHold()) {}
  ~BusyHold() {
    if (m_held) m_gate.Release();
  }
  BusyHold(const BusyHold&) = delete;
  BusyHold& operator=(const BusyHold&) = delete;
  bool held() const { return m_held; }

 private:
  IBusyGate& m_gate;
  bool m_held;
};

// What a command does with the busy flag: nothing, refuse to start while it
// is held, or hold it for as long as it runs.
enum class BusyRule { kNone, kTests, kHolds };

// Runs work as a command of that rule would run; false, running nothing,
// when the rule refuses it.
template <class Work>
bool RunWithRule(IBusyGate& gate, BusyRule rule, Work&& work) {
  if (rule == BusyRule::kTests && gate.IsBusy()) return false;
  if (rule != BusyRule::kHolds) {
    work();
    return true;
  }
  BusyHold hold(gate);
  if (!hold.held()) return false;
  work();
  return true;
}

}  // namespace pellora
