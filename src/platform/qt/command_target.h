#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/busy_gate.h"

namespace pellora {

// What an enabling rule says of one command.
struct CmdUI {
  int id = 0;
  bool enabled = false;
  std::optional<bool> checked;

  void Enable(bool on = true) { enabled = on; }
  void SetCheck(bool on) { checked = on; }
};

// An object that handles commands: its handlers and enabling rules, by number.
class CommandTarget {
 public:
  using Handler = std::function<void()>;
  using Updater = std::function<void(CmdUI&)>;

  virtual ~CommandTarget() = default;
  bool Handles(int id) const { return m_handlers.count(id) != 0; }
  bool HasUpdater(int id) const { return m_updaters.count(id) != 0; }
  void Invoke(int id) const { m_handlers.at(id)(); }
  void Update(CmdUI& ui) const { m_updaters.at(ui.id)(ui); }

 protected:
  void OnCommand(int id, Handler handler) { m_handlers[id] = std::move(handler); }
  void OnUpdateCommand(int id, Updater updater) { m_updaters[id] = std::move(updater); }

 private:
  std::unordered_map<int, Handler> m_handlers;
  std::unordered_map<int, Updater> m_updaters;
};

// Commands go to the first target of the chain that handles them (the viewer,
// then the main frame, then the application). A command that no target
// handles is disabled; otherwise the first target with an enabling rule
// decides, and without one the command is enabled. Given a busy gate, every
// command runs under its busy rule, whichever target handles it.
class CommandRouter {
 public:
  using BusyRules = std::function<BusyRule(int id)>;

  void SetChain(std::vector<const CommandTarget*> chain) { m_chain = std::move(chain); }
  void SetBusyGate(IBusyGate* gate) { m_pGate = gate; }
  void SetBusyRules(BusyRules rules) { m_rules = std::move(rules); }
  CmdUI Query(int id) const;
  // Runs the command when it is enabled and its busy rule lets it; false
  // when it was not run.
  bool Execute(int id) const;

 private:
  std::vector<const CommandTarget*> m_chain;
  IBusyGate* m_pGate = nullptr;
  BusyRules m_rules;
};

}  // namespace pellora
