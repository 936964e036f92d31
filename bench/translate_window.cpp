// Translate a file from the window: Do It in the String Translation dialog up
// to the count message, against the document's Translate alone on the same
// file and table.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_frame.h"
#include "commands/command_ids.h"
#include "dialogs/translate_dlg.h"
#include "document/file_buf.h"
#include "document/translation.h"
#include "platform/prompts.h"
#include "platform/qt/qt_yield_pump.h"
#include "process.h"
#include "report.h"
#include "scratch_dir.h"
#include "shell/main_frame.h"
#include "source_data.h"
#include "support/modal_driver.h"
#include "translate_table.h"

namespace pellora::bench {
namespace {

constexpr int kRuns = 5;

// Notes when the count message comes, and its text.
class StopwatchPrompts final : public IPrompts {
 public:
  // Answers at once, so the command goes on without a user. The clock is read before the text is
  // copied, which keeps the copy out of the figure. Any message stops the clock, one about a
  // failure too, so TimeWindow looks at the text as well.
  PromptAnswer Ask(const Prompt& prompt) override {
    stopped = Now();
    text = prompt.text;
    return PromptAnswer::kOk;
  }
  // 0 means that no message has come since TimeWindow last reset it.
  double stopped = 0;
  std::string text;
};

// Returns seconds, or -1 when the status is not kOk. The table and the document are made before
// the clock starts, so the figure holds Translate alone.
double TimeCore(const std::string& in, const std::string& out, long* count) {
  ::unlink(out.c_str());
  std::vector<TransEntry> table = DecodedTable();
  CFileBuf doc;
  TranslateStatus status = TranslateStatus::kOk;
  double t0 = Now();
  *count = doc.Translate(in, out, table, &status);
  double seconds = Now() - t0;
  return status == TranslateStatus::kOk ? seconds : -1;
}

void SetField(QWidget& dlg, const char* name, const char* text) {
  if (auto* edit = dlg.findChild<QLineEdit*>(QString::fromLatin1(name)))
    edit->setText(QString::fromLatin1(text));
}

void Press(QWidget& dlg, const char* name) {
  if (auto* button = dlg.findChild<QPushButton*>(QString::fromLatin1(name))) button->click();
}

// Fills the dialog and presses Do It, noting the time.
void FillDialog(CTranslateDlg& dlg, const std::string& in, const std::string& out, double* t0) {
  for (const TypedPair& p : kTable) {
    SetField(dlg, "old", p.oldText);
    SetField(dlg, "new", p.newText);
    // Not after the last pair: with three pairs "more" is pressed twice, and the third pair is
    // still in the fields when "ok" is pressed. p refers into kTable itself, so its address tells
    // which pair it is.
    if (&p != &kTable[std::size(kTable) - 1]) Press(dlg, "more");
  }
  SetField(dlg, "in", in.c_str());
  SetField(dlg, "out", out.c_str());
  *t0 = Now();
  Press(dlg, "ok");
}

// Gives -1 unless the command ran, the dialog came (t0 is set), a message came and it was the
// count message. The handler that fills the dialog has to be in place before ExecuteCommand opens
// it.
double TimeWindow(CMainFrame& frame, StopwatchPrompts& prompts, const std::string& in,
                  const std::string& out) {
  ::unlink(out.c_str());
  double t0 = 0;
  // Without this, the time left by an earlier run would pass for this one's if no message came.
  prompts.stopped = 0;
  QObject scope;  // a wait for a dialog that never came ends here
  test::WhenModal<CTranslateDlg>(&scope,
                                 [&](CTranslateDlg& dlg) { FillDialog(dlg, in, out, &t0); });
  bool ran = frame.ExecuteCommand(cmd::ID_TRANSLATE_FILE);
  if (!ran || t0 == 0 || prompts.stopped == 0) return -1;
  // rfind at position 0 tests for the prefix; a message of another kind is no valid time.
  return prompts.text.rfind("# Translations: ", 0) == 0 ? prompts.stopped - t0 : -1;
}

int RunTranslateWindowBench(std::uint64_t megabytes) {
  const std::string in = ScratchPath("source.txt");
  const std::string out = ScratchPath("translated.out");
  DataStats stats;
  std::printf("translate_window: writing %llu MiB of source-like lines\n",
              static_cast<unsigned long long>(megabytes));
  // Shifting by 20 turns MiB into bytes: 64 becomes 67,108,864.
  if (!WriteSourceFile(in, megabytes << 20, kSourceSeed, &stats)) return 2;

  QtYieldPump pump;
  StopwatchPrompts prompts;
  CMainFrame frame;
  if (!ShowBenchFrame(frame, pump, &prompts)) return 2;

  Report report;
  long count = 0;
  auto rounds = Alternate(kRuns, in,
                          {[&] { return TimeCore(in, out, &count); },
                           [&] { return TimeWindow(frame, prompts, in, out); }});
  ::unlink(out.c_str());
  // count comes from the latest TimeCore and prompts.text from the latest TimeWindow, so the two
  // ways must agree on the number of replacements before their times are compared.
  const std::string expected = "# Translations: " + std::to_string(count);
  if (rounds.empty()) {
    report.Failed("translate_window", "s", 1.1, "a translation failed: " + prompts.text);
  } else if (prompts.text != expected) {
    report.Failed("translate_window", "s", 1.1,
                  "the window told \"" + prompts.text + "\", not \"" + expected + "\"");
  } else {
    double core = Median(rounds[0]), window = Median(rounds[1]);
    Report::Note("Translate alone " + JoinSig3(rounds[0]) + " s; Do It to the count message " +
                 JoinSig3(rounds[1]) + " s (" + std::to_string(count) + " replacements, " +
                 std::to_string(stats.bytes) + " bytes)");
    // The ratio is window over core: 1.05 s against 1.00 s gives 1.05, set against 1.1.
    report.Figure("translate_window", window, "s", window / core, 1.1);
  }
  report.Summary();
  return 0;
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  return pellora::bench::WindowBenchMain(argc, argv, "translate_window",
                                         pellora::bench::RunTranslateWindowBench);
}
