// Find First through the window, from the command to the mark shown, against
// the document's FindNext alone on the same document; and Find First of a
// regular expression through the view against the same matcher run over the
// document's lines alone.
#include <QApplication>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "commands/command_ids.h"
#include "document/file_buf.h"
#include "edit_figures.h"
#include "match/matcher.h"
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
double TimeToMark(CFileView& view, LineIndex last, const std::function<bool()>& find) {
  view.ScrollLines(-view.GetTopLine());
  view.ClearMark();
  QApplication::processEvents();  // the view at rest, as the user sees it before the command
  double t0 = Now();
  bool ran = find();
  view.viewport()->repaint();
  double seconds = Now() - t0;
  bool shown = view.GetMarkText() && view.GetMarkLine() == last && view.GetTopLine() == last;
  return ran && shown ? seconds : -1;
}

double TimeWindowFind(CMainFrame& frame, LineIndex last) {
  return TimeToMark(*frame.View(), last, [&] { return frame.ExecuteCommand(cmd::ID_FIND_FIRST); });
}

double TimeFindNext(CFileBuf& doc, LineIndex last) {
  LineIndex line = 0;
  int column = -1;
  double t0 = Now();
  bool hit = doc.FindNext({kLastLineText, false, false}, &line, &column);
  double seconds = Now() - t0;
  return hit && line == last ? seconds : -1;
}

MatchOptions LastLinePattern() {
  MatchOptions match;
  match.text = kLastLinePattern;
  match.matchCase = true;
  match.regex = true;
  return match;
}

// The view's Find First, as the Find command runs it, to the mark painted.
double TimeViewFind(CFileView& view, const MatchOptions& match, LineIndex last) {
  return TimeToMark(view, last, [&] { return view.FindFirstLine(match); });
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine alone, over the text the document holds: the matcher the
// document compiles, given the source file's bytes at once (lines with
// their line feeds); and asked line by line, as a caller without the
// document's runs of lines would.
double TimeMatcherOverText(const std::string& text, const MatchOptions& match,
                           std::size_t lastLineAt) {
  CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kLine);
  if (!compiled.matcher) return -1;
  auto scratch = compiled.matcher->NewScratch();
  double t0 = Now();
  MatchResult r = compiled.matcher->First(text.data(), text.size(), 0, {}, scratch.get());
  double seconds = Now() - t0;
  return r.Found() && r.span.begin == lastLineAt ? seconds : -1;
}

double TimeMatcherOverLines(const CFileBuf& doc, const MatchOptions& match, LineIndex last) {
  CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kLine);
  if (!compiled.matcher) return -1;
  auto scratch = compiled.matcher->NewScratch();
  double t0 = Now();
  LineIndex index = 0;
  LineIndex hit = -1;
  for (POSITION p = doc.Lines().GetHeadPosition(); p && hit < 0; ++index) {
    std::string_view line = doc.Lines().GetNext(p);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (compiled.matcher->First(line.data(), line.size(), 0, {}, scratch.get()).Found())
      hit = index;
  }
  double seconds = Now() - t0;
  return hit == last ? seconds : -1;
}

// The source file shown, or null with the figure failed.
CFileBuf* ShowSource(const EditSetup& s, const char* figure) {
  CFileBuf* doc = s.frame->DisplayFile(s.source, 0, false) ? s.frame->View()->Document() : nullptr;
  if (!doc) s.report->Failed(figure, "s", kTarget, "the source file could not be shown");
  return doc;
}

}  // namespace

void RunRegexFindFirst(const EditSetup& s) {
  CMainFrame& frame = *s.frame;
  CFileBuf* doc = ShowSource(s, "find_first_regex_window");
  if (!doc) return;
  const MatchOptions match = LastLinePattern();
  const LineIndex last = doc->GetLineCount() - 1;
  const std::string text = FileText(s.source);
  const std::size_t lastLineAt = text.rfind('\n', text.size() - 2) + 1;
  auto times = Alternate(std::max(s.runs, kMinRuns), s.source,
                         {[&] { return TimeViewFind(*frame.View(), match, last); },
                          [&] { return TimeMatcherOverText(text, match, lastLineAt); },
                          [&] { return TimeMatcherOverLines(*doc, match, last); }});
  if (times.empty()) {
    s.report->Failed("find_first_regex_window", "s", kTarget,
                     "Find First did not mark the last line, or the matcher missed it");
    return;
  }
  Report::Note(std::string("Find First of ") + kLastLinePattern + " with the mark painted " +
               JoinSig3(times[0]) + " s; the matcher over the text at once " + JoinSig3(times[1]) +
               " s; line by line " + JoinSig3(times[2]) + " s");
  // Against the engine asked line by line over the document's lines, and,
  // for information, against its best: the whole text in one call, which no
  // walk of lines meets (walking them alone costs what the literal find does).
  constexpr double kInformational = 1000;
  double window = Median(times[0]);
  s.report->Figure("find_first_regex_window", window, "s", window / Median(times[2]), kTarget);
  s.report->Figure("info_find_first_regex_vs_text", window, "s", window / Median(times[1]),
                   kInformational);
}

void RunFindFirst(const EditSetup& s) {
  CMainFrame& frame = *s.frame;
  CFileBuf* doc = ShowSource(s, "find_first_window");
  if (!doc) return;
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
