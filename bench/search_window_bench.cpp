// Measures a search from the window: the search command run through the
// command table on the fields of the options bar, from its start until the
// last result is in the list, against pellora-search on the same trees in
// the same run; and how long the window's event loop goes unserved meanwhile.
#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_frame.h"
#include "commands/command_ids.h"
#include "event_gap.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"
#include "platform/qt/path_text.h"
#include "platform/qt/qt_yield_pump.h"
#include "process.h"
#include "read_all.h"
#include "report.h"
#include "scratch_dir.h"
#include "search/split_list.h"
#include "search_options.h"
#include "shell/main_frame.h"

namespace pellora::bench {
namespace {

constexpr const char* kText = "mutex";
constexpr double kWindowTarget = 1.2;
constexpr int kGapRuns = 3;

// A file that cannot be opened gives an empty list, just as a search without results does, so the
// caller has to keep the exit status as well.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void FillOptions(CMainFrame& frame, const std::vector<std::string>& roots) {
  COptionBar* bar = frame.OptionBar();
  std::string paths;
  // The separator goes before every root but the first: /a and /b become /a;/b.
  for (const std::string& r : roots) paths += (paths.empty() ? "" : ";") + r;
  bar->Combo(cmd::IDC_SEARCH_TEXT)->setEditText(QString::fromLatin1(kText));
  bar->Combo(cmd::IDC_PATHS)->setEditText(PathText(paths));
  bar->Combo(cmd::IDC_EXTENSIONS)->setEditText(QString::fromLatin1(kSearchExtensions));
  bar->Check(cmd::IDC_CHECK_CASE)->setChecked(false);
  bar->Check(cmd::IDC_WHOLE_WORDS)->setChecked(false);
  bar->Check(cmd::IDC_DEEP_SEARCH)->setChecked(true);
}

// Seconds of the command; negative when it did not run or did not end.
double TimeWindowSearch(CMainFrame& frame) {
  double t0 = Now();
  bool ran = frame.ExecuteCommand(cmd::ID_SEARCH_PATHS);
  double seconds = Now() - t0;
  // A search still going when the command returns would make the time too short, so it counts as
  // failed.
  return ran && !frame.IsSearching() && !frame.IsBusy() ? seconds : -1;
}

// The window's list against pellora-search's output, which sorts the same way.
bool SameResults(CMainFrame& frame, const std::vector<std::string>& expected) {
  CListBox* list = frame.ResultList()->GetListBox();
  int count = list->GetCount();
  std::vector<std::string> listed;
  for (int i = 0; i < count; ++i) listed.push_back(list->GetText(i));
  // Order counts here, not only the set of paths: the same files in another order are a mismatch.
  if (listed == expected) return true;
  std::string example;
  // Goes to the longer length so that a list cut short is found too: with 3 entries listed and 4
  // expected, entry 3 shows as (none) against the path.
  for (std::size_t i = 0; i < std::max(listed.size(), expected.size()); ++i) {
    std::string a = i < listed.size() ? listed[i] : "(none)";
    std::string b = i < expected.size() ? expected[i] : "(none)";
    if (a == b) continue;
    example = "first difference at entry " + std::to_string(i) + ": window " + a +
              ", pellora-search " + b;
    break;
  }
  Report::Note("MISMATCH window search: " + std::to_string(count) + " results, pellora-search " +
               std::to_string(expected.size()) + "; " + example);
  return false;
}

// Why the window's search cannot be timed; empty when it can.
std::string CheckWindowSearch(CMainFrame& frame, bool headlessRan,
                              const std::vector<std::string>& expected) {
  // The order matters: without a headless run there is nothing to compare with, and the list
  // compared last is the one filled by the search just before it.
  if (!headlessRan) return "pellora-search failed";
  if (TimeWindowSearch(frame) < 0) return "the search command did not run or did not end";
  if (!SameResults(frame, expected)) return "MISMATCH: the window's results differ";
  return {};
}

void SearchGapFigure(Report& report, CMainFrame& frame, const std::function<void()>& warm) {
  std::vector<EventGap> gaps;
  for (int r = 0; r < kGapRuns; ++r) {
    warm();
    // The warming stays outside the measured call, so that reading the trees is not taken for a
    // gap.
    gaps.push_back(LargestEventGap([&] { frame.ExecuteCommand(cmd::ID_SEARCH_PATHS); }));
  }
  GapFigure(report, "search_event_gap", "search", gaps);
}

void RunFigures(Report& report, CMainFrame& frame, const SearchOptions& o) {
  std::vector<std::string> items = ExtensionItems(kSearchExtensions);
  std::function<void()> warm = [&] { WarmTree(o.roots, items); };
  Command headless = PelloraCommand(o, kText);
  // The timed runs below use this command and its output file again; the expected lines are read
  // into memory before that.
  headless.stdoutPath = ScratchPath("results.txt");
  warm();
  bool headlessRan = Run(headless) == 0;
  std::vector<std::string> expected = ReadLines(headless.stdoutPath);

  // This first search is untimed: the list's first growth costs more.
  warm();
  std::string why = CheckWindowSearch(frame, headlessRan, expected);
  if (!why.empty()) {
    report.Failed("search_window", "s", kWindowTarget, why);
    // Both figures are reported as misses, so the tally still counts them when neither can be
    // measured.
    report.Failed("search_event_gap", "ms", 1.0, why);
    return;
  }
  std::vector<double> window, cli;
  for (int r = 0; r < o.runs; ++r) {
    warm();
    double w = TimeWindowSearch(frame);
    // Only the count is compared in the rounds, after the clock has stopped; the paths themselves
    // were checked once above.
    if (w >= 0 && frame.ResultList()->GetListBox()->GetCount() != static_cast<int>(expected.size()))
      w = -1;
    warm();
    double c = TimeRun(headless);
    // Times are kept in pairs, so both medians rest on the same rounds. One failure ends the loop:
    // with 5 rounds and a failure in the third, 2 pairs remain and the size check below reports a
    // miss.
    if (w < 0 || c < 0) break;
    window.push_back(w);
    cli.push_back(c);
  }
  Report::Note(std::string("window search for ") + kText + ": " + std::to_string(expected.size()) +
               " results; window " + JoinSig3(window) + " s, pellora-search " + JoinSig3(cli) +
               " s");
  if (window.size() < static_cast<std::size_t>(o.runs)) {
    report.Failed("search_window", "s", kWindowTarget,
                  "a search did not run, did not end or listed another count");
  } else {
    double w = Median(window);
    // Medians of 1.1 s for the window and 1.0 s for the program give 1.1 and pass; 1.3 s against
    // 1.0 s is a miss.
    report.Figure("search_window", w, "s", w / Median(cli), kWindowTarget);
  }
  SearchGapFigure(report, frame, warm);
}

int RunWindowSearchBench(const SearchOptions& o) {
  // Declared before the frame so that it is destroyed after it.
  QtYieldPump pump;
  CMainFrame frame;
  if (!ShowBenchFrame(frame, pump)) return 2;
  FillOptions(frame, o.roots);

  Report report;
  RunFigures(report, frame, o);
  report.Summary();
  return 0;
}

}  // namespace
}  // namespace pellora::bench

int main(int argc, char** argv) {
  pellora::bench::SearchOptions options;
  if (!pellora::bench::ParseSearchOptions(argc, argv, "search_window_bench", &options)) return 2;
  // The window's settings file lives in the scratch directory, never the user's.
  if (!pellora::bench::CreateScratch()) return 2;
  qputenv("PELLORA_INI", pellora::bench::ScratchPath("PELLORA.INI").c_str());
  // Qt picks its platform plugin when QApplication is constructed, so this has to be set before. A
  // platform already chosen in the environment is kept; otherwise no display is needed.
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
  int code;
  {
    // The block ends the application before the scratch directory with its settings file is
    // removed.
    QApplication app(argc, argv);
    code = pellora::bench::RunWindowSearchBench(options);
  }
  pellora::bench::RemoveScratch();
  return code;
}
