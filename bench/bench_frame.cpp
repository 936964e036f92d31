#include "bench_frame.h"

#include <QApplication>

#include "platform/services.h"

namespace pellora::bench {

bool ShowBenchFrame(CMainFrame& frame, IYieldPump& pump) {
  if (!frame.OnCreate()) return false;
  Services services = frame.GetServices();
  services.pump = &pump;
  frame.SetServices(services);
  frame.setGeometry(0, 0, 1920, 1080);
  frame.show();
  QApplication::processEvents();
  return true;
}

}  // namespace pellora::bench
