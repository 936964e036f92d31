// Copy, Paste and Delete of a million-line selection through the window's
// commands (the desktop clipboard; the edits up to the repaint), each against
// the document's own operation on a copy of the same document with an
// in-memory clipboard.
#include <QCoreApplication>
#include <QMouseEvent>
#include <optional>

#include "commands/command_ids.h"
#include "document/file_buf.h"
#include "edit_figures.h"
#include "process.h"
#include "view/file_view.h"

namespace pellora::bench {
namespace {

constexpr double kClipboardTarget = 1.5;
constexpr double kDeleteTarget = 1.2;

void SendMouse(QWidget* viewport, QEvent::Type type, int y) {
  QPointF at(5, y);
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &event);
}

// Lines first..last selected as the mouse does it: pressed on the top row
// with first at the top, the view scrolled on (as the wheel or the drag's own
// scrolling would) until last is the top line, and released there.
bool SelectLines(CFileView* view, LineIndex first, LineIndex last) {
  QWidget* viewport = view->viewport();
  const int row = view->RowHeight() / 2;
  view->ScrollLines(first - view->GetTopLine());
  SendMouse(viewport, QEvent::MouseButtonPress, row);
  view->ScrollLines(last - first);
  SendMouse(viewport, QEvent::MouseMove, row);
  SendMouse(viewport, QEvent::MouseButtonRelease, row);
  QCoreApplication::processEvents();  // painted, at rest before the command
  return view->IsSelActive() && view->GetAnchor() == first && view->GetSelEnd() == last;
}

// The seconds of one command, up to the repaint, when it left count lines.
double TimeCommand(CMainFrame& frame, int id, LineIndex count) {
  CFileView* view = frame.View();
  double t0 = Now();
  bool ran = frame.ExecuteCommand(id);
  view->viewport()->repaint();
  double seconds = Now() - t0;
  return ran && view->Document()->GetLineCount() == count ? seconds : -1;
}

struct LineEdits {
  const EditSetup& s;
  CFileBuf& doc;            // the document-level contender's copy
  IClipboardStore& memory;  // its clipboard
  LineIndex first = 0;
  LineIndex last = 0;

  CFileView* View() const { return s.frame->View(); }
  LineIndex WindowCount() const { return View()->Document()->GetLineCount(); }

  double WindowCopy() {
    if (!SelectLines(View(), first, last)) return -1;
    return TimeCommand(*s.frame, cmd::ID_EDIT_COPY, WindowCount());
  }
  double DocumentCopy() {
    double t0 = Now();
    std::optional<std::string> block = doc.CopyLines(first, last);
    bool copied = block && memory.SetText(std::move(*block));
    double seconds = Now() - t0;
    return copied ? seconds : -1;
  }
  // Pasted after the first line of the selection, back where it came from.
  double WindowPaste() {
    if (!SelectLines(View(), first, first)) return -1;
    return TimeCommand(*s.frame, cmd::ID_EDIT_PASTE, WindowCount() + kSelectionLines);
  }
  double DocumentPaste() {
    LineIndex count = doc.GetLineCount() + kSelectionLines;
    double t0 = Now();
    bool pasted = doc.PasteLines(first);
    double seconds = Now() - t0;
    return pasted && doc.GetLineCount() == count ? seconds : -1;
  }
  double WindowDelete() {
    if (!SelectLines(View(), first, last)) return -1;
    return TimeCommand(*s.frame, cmd::ID_EDIT_CLEAR, WindowCount() - kSelectionLines);
  }
  double DocumentDelete() {
    LineIndex count = doc.GetLineCount() - kSelectionLines;
    double t0 = Now();
    bool deleted = doc.DeleteLines(first, last);
    double seconds = Now() - t0;
    return deleted && doc.GetLineCount() == count ? seconds : -1;
  }
};

// Empty when the desktop clipboard holds the block the document copies.
std::string CheckClipboard(LineEdits& e) {
  std::optional<std::string> desktop = e.s.clipboard->GetText();
  std::optional<std::string> own = e.memory.GetText();
  if (!desktop || !own) return "a clipboard holds no text";
  return *desktop == *own ? std::string() : "the desktop clipboard holds other text";
}

void Figure(const EditSetup& s, const char* name, const char* baseline, double target,
            const std::vector<std::vector<double>>& times, const std::string& why) {
  if (!why.empty()) {
    s.report->Failed(name, "s", target, why);
    return;
  }
  Report::Note(std::string(name) + " runs " + JoinSig3(times[0]) + " s; " + baseline + " runs " +
               JoinSig3(times[1]) + " s");
  double window = Median(times[0]);
  s.report->Figure(name, window, "s", window / Median(times[1]), target);
}

std::string Why(const std::vector<std::vector<double>>& times, const char* what) {
  return times.empty() ? std::string(what) + " failed or left another line count" : std::string();
}

}  // namespace

void RunLineEdits(const EditSetup& s) {
  CMainFrame& frame = *s.frame;
  bool shown = frame.DisplayFile(s.source, 0, false) && frame.View()->Document();
  InMemoryClipboard memory;
  Services services = DefaultServices();
  services.clipboard = &memory;
  CFileBuf doc(services);
  if (!shown || !doc.Load(s.source, frame.TabSize(), false) ||
      doc.GetLineCount() < 2 * kSelectionLines) {
    const char* why = "the source file could not be shown, or is too short";
    s.report->Failed("copy_window", "s", kClipboardTarget, why);
    s.report->Failed("paste_window", "s", kClipboardTarget, why);
    s.report->Failed("delete_window", "s", kDeleteTarget, why);
    return;
  }
  LineEdits e{s, doc, memory};
  e.first = doc.GetLineCount() / 2 - kSelectionLines / 2;
  e.last = e.first + kSelectionLines - 1;
  Report::Note("selection: lines " + std::to_string(e.first) + " to " + std::to_string(e.last) +
               " of " + std::to_string(doc.GetLineCount()));

  auto copy = Alternate(s.runs, s.source,
                        {[&] { return e.WindowCopy(); }, [&] { return e.DocumentCopy(); }});
  std::string why = Why(copy, "a Copy");
  if (why.empty()) why = CheckClipboard(e);
  Figure(s, "copy_window", "CopyLines", kClipboardTarget, copy, why);

  auto paste = Alternate(s.runs, s.source,
                         {[&] { return e.WindowPaste(); }, [&] { return e.DocumentPaste(); }});
  Figure(s, "paste_window", "PasteLines", kClipboardTarget, paste, Why(paste, "a Paste"));

  auto clear = Alternate(s.runs, s.source,
                         {[&] { return e.WindowDelete(); }, [&] { return e.DocumentDelete(); }});
  Figure(s, "delete_window", "DeleteLines", kDeleteTarget, clear, Why(clear, "a Delete"));
}

}  // namespace pellora::bench
