/*
 * Runs pending Qt events during long work, spaced by a shared time stamp.
 */
#include "platform/qt/qt_yield_pump.h"

#include <QCoreApplication>

namespace pellora {

void QtYieldPump::PumpMessages() {
  auto now = std::chrono::steady_clock::now();
  if (now - m_last < std::chrono::milliseconds(10)) return;
  PumpNow();
}

void QtYieldPump::PumpNow() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Stamped after the events ran, so their own duration does not use up the interval.
  m_last = std::chrono::steady_clock::now();
}

}  // namespace pellora
