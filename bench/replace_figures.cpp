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

// One kind of Replace All the figures time: the dialog's texts and switches,
// and the sed expression that writes the same lines.
struct ReplaceKind {
  std::string name;  // of the figures
  std::string text;
  std::string with;
  unsigned flags = 0;
  std::vector<std::string> sedOptions;
  std::string sedScript;
};

ReplaceKind LiteralKind() {
  return {"replace_all",
          kMarker,
          kReplacement,
          0,
          {},
          std::string("s/") + kMarker + "/" + kReplacement + "/"};
}

// The marker found as a pattern, its first part put back through a group.
ReplaceKind RegexKind() {
  return {"replace_all_regex",
          kMarkerPattern,
          kGroupReplacement,
          FR_REGEX,
          {"-E"},
          std::string("s/") + kMarkerPattern + "/" + kSedGroupReplacement + "/"};
}

// One Replace All from the top, which asks once (lines holding the marker
// twice keep their second one) and is answered No; its end painted.
bool ReplaceAllPass(const EditSetup& s, const std::string& text, const std::string& with,
                    unsigned flags = 0) {
  CFileView* view = s.frame->View();
  std::size_t asked = s.prompts->asked.size();
  bool done =
      view->OnFindReplace({text, with, FR_DOWN | FR_MATCHCASE | FR_REPLACEALL | flags}) == 1;
  view->viewport()->repaint();
  return done && s.prompts->asked.size() == asked + 1;
}

// Seconds of one pass on a freshly shown copy; the load is not timed.
double TimeWindowReplace(const EditSetup& s, const ReplaceKind& kind, std::vector<EventGap>* gaps) {
  if (!s.frame->DisplayFile(s.marked, 0, false) || !s.frame->View()->Document()) return -1;
  QApplication::processEvents();
  double seconds = -1;
  gaps->push_back(LargestEventGap([&] {
    double t0 = Now();
    bool done = ReplaceAllPass(s, kind.text, kind.with, kind.flags);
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

// One kind's time against sed's, its saved lines against sed's, and the
// event loop's largest gap meanwhile.
void ReplaceFigures(const EditSetup& s, const ReplaceKind& kind) {
  std::string sedOut = ScratchPath("sed.txt");
  std::vector<std::string> sedArgs{"sed"};
  sedArgs.insert(sedArgs.end(), kind.sedOptions.begin(), kind.sedOptions.end());
  sedArgs.push_back(kind.sedScript);
  sedArgs.push_back(s.marked);
  Command sed{sedArgs, sedOut};
  std::vector<EventGap> gaps;
  auto times =
      Alternate(s.runs, s.marked,
                {[&] { return TimeWindowReplace(s, kind, &gaps); }, [&] { return TimeRun(sed); }});
  std::string why = times.empty() ? "a Replace All failed or asked other than once, or sed failed"
                                  : CheckLines(s, sedOut);
  std::remove(sedOut.c_str());
  const std::string figure = kind.name + "_window";
  if (!why.empty()) {
    s.report->Failed(figure, "s", kTarget, why);
  } else {
    Report::Note(kind.name + " runs " + JoinSig3(times[0]) + " s; sed " + kind.sedScript +
                 " runs " + JoinSig3(times[1]) + " s; the saved lines are sed's");
    double window = Median(times[0]);
    s.report->Figure(figure, window, "s", window / Median(times[1]), kTarget);
  }
  if (gaps.empty()) {
    s.report->Failed(kind.name + "_event_gap", "ms", 1.0, "no Replace All ran");
  } else {
    GapFigure(*s.report, kind.name + "_event_gap", kind.name, gaps);
  }
}

void RunReplaceAll(const EditSetup& s) {
  ReplaceFigures(s, LiteralKind());
  MemoryFigure(s);
}

void RunRegexReplaceAll(const EditSetup& s) {
  ReplaceFigures(s, RegexKind());
}

}  // namespace pellora::bench
