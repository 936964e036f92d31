// Find First through the window, from the command to the mark shown, against
// the document's FindNext alone on the same document.
#include <QApplication>
#include <algorithm>

#include "commands/command_ids.h"
#include "document/file_buf.h"
#include "edit_figures.h"
#include "panes/option_bar.h"
#include "process.h"
#include "view/file_view.h"

namespace pellora::bench {
namespace {

constexpr double kTarget = 1.1;
// A find of a gigabyte is short and bound by the memory's speed, which other
// work on the machine moves: more rounds steady its median.
constexpr int kMinRuns = 11;

void SetSearchOptions(CMainFrame& frame) {
  COptionBar* bar = frame.OptionBar();
  bar->Combo(cmd::IDC_SEARCH_TEXT)->setEditText(QString::fromLatin1(kLastLineText));
  bar->Check(cmd::IDC_CHECK_CASE)->setChecked(false);
  bar->Check(cmd::IDC_WHOLE_WORDS)->setChecked(false);
}

// The view starts at the top with no mark, so the hit has to scroll and mark.
double TimeWindowFind(CMainFrame& frame, LineIndex last) {
  CFileView* view = frame.View();
  view->ScrollLines(-view->GetTopLine());
  view->ClearMark();
  QApplication::processEvents();  // the view at rest, as the user sees it before the command
  double t0 = Now();
  bool ran = frame.ExecuteCommand(cmd::ID_FIND_FIRST);
  view->viewport()->repaint();
  double seconds = Now() - t0;
  bool shown = view->GetMarkText() && view->GetMarkLine() == last && view->GetTopLine() == last;
  return ran && shown ? seconds : -1;
}

double TimeFindNext(CFileBuf& doc, LineIndex last) {
  LineIndex line = 0;
  int column = -1;
  double t0 = Now();
  bool hit = doc.FindNext({kLastLineText, false, false}, &line, &column);
  double seconds = Now() - t0;
  return hit && line == last ? seconds : -1;
}

}  // namespace

void RunFindFirst(const EditSetup& s) {
  CMainFrame& frame = *s.frame;
  CFileBuf* doc = frame.DisplayFile(s.source, 0, false) ? frame.View()->Document() : nullptr;
  if (!doc) {
    s.report->Failed("find_first_window", "s", kTarget, "the source file could not be shown");
    return;
  }
  SetSearchOptions(frame);
  const LineIndex last = doc->GetLineCount() - 1;
  auto times = Alternate(
      std::max(s.runs, kMinRuns), s.source,
      {[&] { return TimeWindowFind(frame, last); }, [&] { return TimeFindNext(*doc, last); }});
  if (times.empty()) {
    s.report->Failed("find_first_window", "s", kTarget,
                     "Find First did not mark the last line, or FindNext missed it");
    return;
  }
  Report::Note("Find First with the mark painted " + JoinSig3(times[0]) + " s; FindNext alone " +
               JoinSig3(times[1]) + " s (" + std::to_string(last + 1) + " lines)");
  double window = Median(times[0]);
  s.report->Figure("find_first_window", window, "s", window / Median(times[1]), kTarget);
}

}  // namespace pellora::bench
