#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/find_replace_dlg.h"
#include "document/file_buf.h"
#include "document/find_replace_state.h"
#include "document/line_selection.h"
#include "document/record_requests.h"
#include "match/match_options.h"
#include "platform/busy_gate.h"
#include "platform/log_font.h"
#include "platform/qt/command_target.h"
#include "platform/qt/notify_target.h"
#include "platform/services.h"
#include "settings/display_settings.h"
#include "view/print_job.h"
#include "view/view_painter.h"
#include "view/view_printing.h"

class QPagedPaintDevice;
class QPrinter;

namespace pellora {

// The pane that shows one document: a window's worth of lines from a top
// line on, an optional gutter of line numbers, a selection of whole lines
// and a mark (the text found or the word picked last), both inverted.
// Painting reads only the copy of the visible lines, never the document.
class CFileView : public QAbstractScrollArea, public CommandTarget {
  Q_OBJECT

 public:
  explicit CFileView(QWidget* parent = nullptr);
  ~CFileView() override;

  // ---- what the main frame calls ----
  // Loads path into a fresh document shown from top (held to the last line).
  // A file that cannot be loaded beeps and leaves an empty view.
  bool OpenFile(const std::string& path, LineIndex top);
  // Why the last OpenFile could not load its file (CFileBuf::LoadError).
  int OpenError() const { return m_nOpenError; }
  // All but the font, which comes through SetViewFont.
  void SetOptions(const DisplaySettings& display);
  // Null keeps the current font and measures it again.
  void SetViewFont(const LogFont* plf);
  void SetNotify(int id, INotifyTarget* wnd);
  // What the view and its documents ask of the user interface.
  void SetServices(const Services& services) {
    m_services = services;
    m_find.SetServices(services);
  }
  const Services& GetServices() const { return m_services; }
  // The window's busy flag; the view keeps one of its own until given it.
  void SetBusyGate(IBusyGate* gate) { m_pBusy = gate ? gate : &m_ownBusy; }
  IBusyGate& BusyGate() const { return *m_pBusy; }
  LineIndex GetLineCount() const { return m_lLineCount; }
  LineIndex GetTopLine() const { return m_lTopLine; }
  // The marked text, or null when there is no mark.
  const std::string* GetMarkText() const { return m_pszMark ? &*m_pszMark : nullptr; }
  bool RefreshLines();
  // Marks the first occurrence of text in lineText (line is the document
  // line it belongs to), or, in a piece of a long line, the tail from col
  // on that begins text; an empty text removes the mark and returns false.
  bool SetMark(std::string_view lineText, std::string_view text, LineIndex line, int col,
               bool matchCase);
  // Marks the length bytes from col on in lineText, or the part of them the
  // line holds; an empty span removes the mark and returns false.
  bool SetMarkSpan(std::string_view lineText, LineIndex line, std::size_t col, std::size_t length);
  void ClearMark();
  // Writes the selection, or the whole document when there is none; the view
  // is left as it was. Keeping every line clears the document's modified flag.
  WriteResult SaveSelectionAs(const std::string& name, bool overwriteReadOnly = false);
  WriteResult SaveDocumentAs(const std::string& name, bool overwriteReadOnly = false);

  // ---- find, replace and goto (file_view_find.cpp) ----
  // Line-oriented: Find Next examines the lines after the last hit's line.
  // A hit scrolls to the top and is marked (show); a miss leaves the find
  // position on the last line, so the next Find Next fails at once.
  bool FindFirstLine(const MatchOptions& match);
  bool FindNextLine(const MatchOptions& match, bool show);
  // Find First without a word to the user: a miss leaves the view and the
  // find position as they were.
  bool ShowFirstHit(const MatchOptions& match);
  // Replaces the first occurrence in the line of the last hit and moves to
  // the next line holding the text; false, with a beep, when none was replaced.
  bool ReplaceLine(const MatchOptions& match, std::string_view repl);
  // One occurrence per line per pass down the document; at the end of a pass
  // that left work it asks for another, unless a pass over every line changed
  // nothing. Escape stops it between lines. The count goes to the status bar;
  // lines left because they would grow too long are told.
  bool ReplaceAll(const MatchOptions& match, std::string_view repl);
  // Brings the one Find/Replace dialog forward, opening it when there is none.
  void OpenReplaceDialog();
  // One request of the dialog, run against the current document and find
  // position while holding the busy flag: refused, with a beep, while busy.
  // 1 when it was carried out.
  int OnFindReplace(const FindReplaceRequest& request);
  CFindReplaceDlg* ReplaceDialog() const { return m_pReplaceDlg; }
  // Asks a running Replace All to stop at its next line.
  void StopRun() { m_find.StopRun(); }
  bool IsRunActive() const { return m_find.IsRunActive(); }
  // What the last find came to: a miss, or a pattern the matcher gave up on
  // or refused (the user has been told), where a frame asks nothing more.
  FindStatus LastFindStatus() const { return m_find.LastStatus(); }
  void OnGotoSelection();

  // ---- clipboard (file_view_clipboard.cpp) ----
  void CopySelection();
  // The selection behind the clipboard's text, which the desktop may have changed.
  void AppendSelection();
  void PasteClipboard();
  // A new document "Clipbrd" from the clipboard's text.
  void PasteIntoEmpty();
  // Asked before a shown document is dropped for another; false keeps it.
  void SetDiscardGuard(std::function<bool()> guard) { m_discardGuard = std::move(guard); }

  // ---- editing (file_view_edit.cpp) ----
  // The common end of an edit: no selection, find position 0, the new top line.
  void ResetAfterEdit(LineIndex newTop);
  void DeleteSelection();

  // ---- records (file_view_records.cpp) ----
  // The request goes to the document unchanged; the view then shows the
  // document from its first line. False when there is no document or the
  // document refused.
  bool FindDeleteRecords(const FindDeleteRequest& request);
  bool ColumnReplace(const ColumnReplaceRequest& request);
  // Asks for a record length, offering the top line's, and pads or cuts
  // every line to it.
  void OnSetRecordLength();

  // ---- printing (file_view_print.cpp) ----
  // Print asks for the printer and pages, Print Preview shows the pages;
  // both do nothing while the frame is busy or no document is shown, and
  // hold the busy flag while they run.
  void OnFilePrint();
  void OnFilePrintPreview();
  // A new document "SrchList" from the clipboard's text (the results list),
  // previewed at once; false when the shown document was kept.
  bool LoadSearchList();
  // The printer of the run, which Print Setup sets up and every job uses:
  // made when first asked for, unless a test or benchmark gave another.
  void SetPrinter(QPrinter* printer) { m_printing.SetPrinter(printer); }
  QPrinter& Printer() { return m_printing.Printer(); }
  // The job's steps, for a caller that prints without a dialog: begin
  // measures the print font on device (pageHeight pixels drawable) and
  // paginates, yielding meanwhile (false without a document); then each
  // page while OnPrepareDC says so, in any order; then end.
  bool OnBeginPrinting(const QPaintDevice& device, int pageHeight);
  bool OnPrepareDC(std::int64_t page) const { return m_printing.Job().ContinuePrinting(page); }
  void OnPrint(QPainter& painter, QRect area, int dpiX, std::int64_t page);
  void OnEndPrinting();
  // Pages from..to (to 0: the last) on printer, the job's steps included;
  // false when the printer could not be started. Printed to a PDF file, the
  // file is written as Save As writes (file_view_print_file.cpp), and the
  // user is told when it cannot be.
  bool PrintPages(QPrinter& printer, std::int64_t from, std::int64_t to);
  // The drawable area of a printer's page, at the painter's origin.
  static QRect PrintArea(const QPrinter& printer) { return ViewPrinting::PrintArea(printer); }
  // The display font at device's resolution; the stock font when none was chosen.
  QFont PrintFont(const QPaintDevice& device) const {
    return m_printing.PrintFont(m_logfont, device);
  }
  // What page's printout shows besides the lines: the header's date is the
  // file's on disk as it is now.
  PrintOptions PageOptions() const;
  const PrintJob& Job() const { return m_printing.Job(); }

  // ---- scrolling and input helpers ----
  void ScrollLines(LineIndex delta);
  void ScrollColumns(int n);
  void AutoScrollStep();
  void NotifyOwner(int code);
  // The word of word characters around byte k, empty when text[k] is none.
  static std::string WordAt(std::string_view text, int k);

  // ---- state, read by the frame and by tests ----
  CFileBuf* Document() const { return m_pBuf.get(); }
  const std::string& GetName() const { return m_szName; }
  const QFont& ViewFont() const { return m_font; }
  const LogFont& ViewLogFont() const { return m_logfont; }
  bool IsSelActive() const { return m_sel.active; }
  LineIndex GetAnchor() const { return m_sel.anchor; }
  LineIndex GetSelEnd() const { return m_sel.end; }
  // The selected lines' first and last, whichever way the selection was made.
  LineIndex SelLo() const { return m_sel.Lo(); }
  LineIndex SelHi() const { return m_sel.Hi(); }
  int GetXScroll() const { return m_nXScroll; }
  int RowHeight() const { return m_nRowHeight; }
  int AveCharWidth() const { return m_nAveCharWidth; }
  int GutterWidth() const { return m_nGutterWidth; }
  int Gutter() const { return m_nGutter; }
  int LinesPerScreen() const { return m_nLinesPerScreen; }
  bool LineNumbers() const { return m_bLineNumbers; }
  const std::vector<std::string>& VisibleLines() const { return m_visible; }
  // The rows on screen as drawn: their text, and the viewport's x at which
  // its character chars begins.
  int ShownRows() const { return static_cast<int>(m_shown.size()); }
  const QString& ShownText(int row) const { return m_shown[static_cast<std::size_t>(row)].text; }
  int ShownTextX(int row, int chars) const;
  int TimerId() const { return m_nTimerID; }
  LineIndex GetFindLine() const { return m_find.FindLine(); }
  // Where the mark is drawn: its line and its pixel extent within the line text.
  LineIndex GetMarkLine() const { return m_lMarkLine; }
  int GetMarkLeft() const { return m_nMarkLeft; }
  int GetMarkRight() const { return m_nMarkRight; }

 Q_SIGNALS:
  // The name the frame shows in its caption: a path, or a name for text
  // that came from elsewhere.
  void TitleChanged(const QString& title);
  // What an edit of the whole document came to ("312 replacements"), for
  // the status bar.
  void StatusText(const QString& text);
  // The user moved or dropped the selection with a key or the mouse.
  void SelectionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void MeasureGutter();
  void ShowNewDocument(LineIndex top);
  void RebuildShown(std::vector<std::string>& previous, LineIndex previousTop);
  void ShowVerticalPosition();
  void ShowHorizontalPosition();
  void UpdateMarkRect();
  LineIndex LineAt(int y) const { return y / m_nRowHeight + m_lTopLine; }
  int MaxXScroll() const;
  void StopAutoScroll();
  void OnVScroll(int action);
  void OnHScroll(int action);
  bool ShiftSelect(int key);
  void ScrollForKey(int key);
  void RegisterViewCommands();
  void RegisterRecordCommands();
  void RegisterPrintCommands();
  bool OnPreparePrinting(QPrinter& printer);
  // The print settings as they are now, the header left out.
  PrintOptions SampledOptions() const;
  void PrintWithDialog();
  // The pages onto device, whose drawable area is area; false when the
  // painter could not begin.
  bool PrintOnto(QPagedPaintDevice& device, QRect area, std::int64_t from, std::int64_t to);
  bool PrintToPdfFile(QPrinter& printer, std::int64_t from, std::int64_t to);
  void PreviewJob();
  // A fresh document of name filled from the clipboard; false when the user
  // kept the shown one.
  bool NewDocumentFromClipboard(const char* name, bool viewTabSize);
  // Scrolls the find position's line to the top and marks the hit there.
  void ShowHit(const MatchOptions& match);
  void DropMark();
  void PlaceMark(std::string_view lineText, std::size_t pos, std::size_t end);
  void EndReplaceAll(const ReplaceTally& tally);
  // "n many" (or "1 one") to the status bar.
  void ReportCount(std::int64_t n, std::string_view one, std::string_view many);
  WriteResult SaveRange(const std::string& name, LineIndex first, LineIndex last,
                        bool overwriteReadOnly);

  Services m_services = DefaultServices();
  LocalBusyGate m_ownBusy;
  IBusyGate* m_pBusy = &m_ownBusy;
  std::unique_ptr<CFileBuf> m_pBuf;
  int m_nOpenError = 0;
  LineIndex m_lLineCount = 1;
  std::string m_szName;
  LogFont m_logfont;
  QFont m_font;
  ViewPainter m_painter;
  int m_nRowHeight = 1;
  int m_nAveCharWidth = 1;
  int m_nTabSize = 2;
  bool m_bLineNumbers = false;
  bool m_bHeader = false;
  float m_fLeftMargin = 0;
  int m_nLineWrapCol = 0;
  int m_nLinesPerScreen = 0;
  std::vector<std::string> m_visible;
  std::vector<ShownLine> m_shown;  // m_visible as drawn, row by row
  LineIndex m_lShownTop = 0;       // the line of m_shown's first row
  LineIndex m_lTopLine = 0;
  int m_nGutterWidth = 0;
  int m_nGutterPlaces = 6;
  int m_nGutter = 0;
  FindReplaceState m_find{m_services};  // the find position and a Replace All under way
  std::optional<std::string> m_pszMark;
  LineIndex m_lMarkLine = 0;
  int m_nMarkLeft = 0;
  int m_nMarkRight = 0;
  int m_nXScroll = 0;
  bool m_bDragging = false;
  LineSelection m_sel;  // the lines selected, and the drag's previous end
  QPoint m_ptMouse;
  bool m_bAutoScroll = false;
  bool m_bMultitask = false;
  int m_nTimerID = 0;
  const int m_nStep = 2;
  int m_nNotifyID = 0;
  INotifyTarget* m_pNotifyWnd = nullptr;
  int m_nWheelDelta = 0;  // wheel turns not yet worth a line
  std::function<bool()> m_discardGuard;
  QPointer<CFindReplaceDlg> m_pReplaceDlg;  // the open dialog; null once it said it goes
  ViewPrinting m_printing;
};

}  // namespace pellora
