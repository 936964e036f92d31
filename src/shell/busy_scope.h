/*
 * Marks the frame busy for the scope's lifetime; at the end the flag is cleared first, then
 * AfterBusy runs.
 */
#pragma once

#include "shell/main_frame.h"

namespace pellora {

class CMainFrame::BusyScope {
 public:
  explicit BusyScope(CMainFrame& frame) : m_frame(frame) { m_frame.m_bBusy = true; }
  ~BusyScope() {
    m_frame.m_bBusy = false;
    m_frame.AfterBusy();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CMainFrame& m_frame;
};

}  // namespace pellora
