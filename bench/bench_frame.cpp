/*
 * Holds what the window benchmarks share. WindowBenchMain prepares the scratch directory and the
 * environment, then calls the benchmark's run, in which ShowBenchFrame can open the window.
 */
#include "bench_frame.h"

#include <QApplication>
#include <cstdio>

#include "bench_args.h"
#include "platform/services.h"
#include "report.h"
#include "scratch_dir.h"

namespace pellora::bench {

bool ShowBenchFrame(CMainFrame& frame, IYieldPump& pump, IPrompts* prompts,
                    IClipboardStore* clipboard) {
  if (!frame.OnCreate()) return false;
  // The services are changed in a copy and set back whole, so those not replaced here stay the
  // frame's own.
  Services services = frame.GetServices();
  services.pump = &pump;
  if (prompts) services.prompts = prompts;
  if (clipboard) services.clipboard = clipboard;
  frame.SetServices(services);
  if (!frame.MultitaskOn())
    Report::Note("Multitask is off in the settings: the window will not yield");
  frame.setGeometry(0, 0, 1920, 1080);
  frame.show();
  QApplication::processEvents();
  return true;
}

int WindowBenchMain(int argc, char** argv, const char* name, int (*run)(std::uint64_t megabytes)) {
  std::uint64_t megabytes = 1024;
  if (!ReadMegabytes(argc, argv, &megabytes)) {
    std::fprintf(stderr, "usage: %s [--mb N]  (N MiB of data, PELLORA_BENCH_MB, 1024)\n", name);
    return 2;
  }
  if (!CreateScratch()) return 2;
  // Both variables are set before the application exists, because Qt chooses its platform plugin
  // on construction. A QT_QPA_PLATFORM already set is kept.
  qputenv("PELLORA_INI", ScratchPath("PELLORA.INI").c_str());
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
  int code;
  {
    // The block ends the application before its scratch directory is removed.
    QApplication app(argc, argv);
    code = run(megabytes);
  }
  RemoveScratch();
  return code;
}

}  // namespace pellora::bench
