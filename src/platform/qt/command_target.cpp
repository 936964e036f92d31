/*
 * Both methods walk the chain in order, and Execute asks Query first, so a disabled command never
 * reaches a handler.
 */
#include "platform/qt/command_target.h"

namespace pellora {

CmdUI CommandRouter::Query(int id) const {
  CmdUI ui;
  ui.id = id;
  bool handled = false;
  for (const CommandTarget* target : m_chain) handled = handled || (target && target->Handles(id));
  if (!handled) return ui;
  ui.enabled = true;
  for (const CommandTarget* target : m_chain) {
    // The updater may sit on another target than the handler, and its word is final: later
    // updaters are not asked.
    if (target && target->HasUpdater(id)) {
      target->Update(ui);
      break;
    }
  }
  return ui;
}

bool CommandRouter::Execute(int id) const {
  if (!Query(id).enabled) return false;
  for (const CommandTarget* target : m_chain) {
    if (!target || !target->Handles(id)) continue;
    auto run = [target, id] { target->Invoke(id); };
    if (!m_pGate || !m_rules) {
      run();
      return true;
    }
    return RunWithRule(*m_pGate, m_rules(id), run);
  }
  return false;
}

}  // namespace pellora
