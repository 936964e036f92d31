// Replace All as the user runs it from the Find/Replace dialog, one pass on a
// document where every tenth line holds the marker, against sed writing the
// same lines; the lines saved afterwards against sed's; the memory held over
// three passes; and the event loop's largest gap meanwhile.
#include <QApplication>
#include <algorithm>
#include <cstdio>

#include "bench_frame.h"
#include "commands/command_ids.h"
#include "dialogs/find_replace_request.h"
#include "edit_figures.h"
#include "event_gap.h"
#include "process.h"
#include "saved_lines.h"
#include "scratch_dir.h"
#include "view/file_view.h"

namespace pellora::bench {
namespace {

constexpr double kTarget = 0.5;
constexpr double kMemoryTarget = 1.1;

FindReplaceRequest ReplaceAllRequest(const char* text, const char* with) {
  return {text, with, FR_DOWN | FR_MATCHCASE | FR_REPLACEALL};
}

// One Replace All from the top, which asks once (lines holding the marker
// twice keep their second one) and is answered No; its end painted.
bool ReplaceAllPass(const EditSetup& s, const char* text, const char* with) {
  CFileView* view = s.frame->View();
  std::size_t asked = s.prompts->asked.size();
  bool done = view->OnFindReplace(ReplaceAllRequest(text, with)) == 1;
  view->viewport()->repaint();
  return done && s.prompts->asked.size() == asked + 1;
}

// Seconds of one pass on a freshly shown copy; the load is not timed.
double TimeWindowReplace(const EditSetup& s, std::vector<EventGap>* gaps) {
  if (!s.frame->DisplayFile(s.marked, 0, false) || !s.frame->View()->Document()) return -1;
  QApplication::processEvents();
  double seconds = -1;
  gaps->push_back(LargestEventGap([&] {
    double t0 = Now();
    bool done = ReplaceAllPass(s, kMarker, kReplacement);
    seconds = done ? Now() - t0 : -1;
  }));
  return seconds;
}

// The replaced document, saved whole with Save As, against sed's output.
std::string CheckLines(const EditSetup& s, const std::string& sedOut) {
  CMainFrame& frame = *s.frame;
  std::string saved = ScratchPath("replaced.txt");
  PathChooser chooser(saved);
  frame.SetFileChooser(&chooser);
  std::size_t asked = s.prompts->asked.size();
  bool ran = !frame.View()->IsSelActive() && frame.ExecuteCommand(cmd::ID_SAVE_SELECTION_AS);
  frame.SetFileChooser(nullptr);
  if (!ran || s.prompts->asked.size() != asked) return "Save As did not run or failed";
  std::string why = CompareSavedLines(saved, sedOut, frame.TabSize());
  std::remove(saved.c_str());
  return why;
}

// Three passes on one document: the marker lengthened, shortened back, and
// lengthened again.
void MemoryFigure(const EditSetup& s) {
  bool shown = s.frame->DisplayFile(s.marked, 0, false) && s.frame->View()->Document();
  long before = ReadStatusKb("VmRSS");
  bool done = shown && ReplaceAllPass(s, kMarker, kReplacement) &&
              ReplaceAllPass(s, kReplacement, kMarker) && ReplaceAllPass(s, kMarker, kReplacement);
  long after = ReadStatusKb("VmRSS");
  if (!done || before <= 0 || after <= 0) {
    s.report->Failed("replace_all_memory_growth", "MiB", kMemoryTarget,
                     "a pass failed or VmRSS could not be read");
    return;
  }
  Report::Note("VmRSS before three Replace All passes: " + Sig3(before / 1024.0) + " MiB");
  Report::Note("VmRSS after three Replace All passes: " + Sig3(after / 1024.0) + " MiB");
  double ratio = static_cast<double>(after) / static_cast<double>(before);
  s.report->Figure("replace_all_memory_growth", (after - before) / 1024.0, "MiB", ratio,
                   kMemoryTarget);
}

}  // namespace

void RunReplaceAll(const EditSetup& s) {
  std::string sedOut = ScratchPath("sed.txt");
  Command sed{{"sed", std::string("s/") + kMarker + "/" + kReplacement + "/", s.marked}, sedOut};
  std::vector<EventGap> gaps;
  auto times =
      Alternate(s.runs, s.marked,
                {[&] { return TimeWindowReplace(s, &gaps); }, [&] { return TimeRun(sed); }});
  std::string why = times.empty() ? "a Replace All failed or asked other than once, or sed failed"
                                  : CheckLines(s, sedOut);
  std::remove(sedOut.c_str());
  if (!why.empty()) {
    s.report->Failed("replace_all_window", "s", kTarget, why);
  } else {
    Report::Note("Replace All runs " + JoinSig3(times[0]) + " s; sed runs " + JoinSig3(times[1]) +
                 " s; the saved lines are sed's");
    double window = Median(times[0]);
    s.report->Figure("replace_all_window", window, "s", window / Median(times[1]), kTarget);
  }
  if (gaps.empty()) {
    s.report->Failed("replace_all_event_gap", "ms", 1.0, "no Replace All ran");
  } else {
    GapFigure(*s.report, "replace_all_event_gap", "Replace All", gaps);
  }
  MemoryFigure(s);
}

}  // namespace pellora::bench
