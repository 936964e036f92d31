/*
 * Runs the viewer pane's own state: options and font, loading, the rows on screen, the mark and
 * painting. A loaded document passes to ShowNewDocument, which fixes line count and top line
 * before RefreshLines copies the lines from there into m_visible and RebuildShown turns them into
 * the drawn rows of m_shown. paintEvent hands those rows to the painter with the mark's pixel
 * extent. Code that moves the top line or changes the row count must therefore call RefreshLines
 * before the new state can be painted.
 */
#include "view/file_view.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>

#include "platform/ansi_upper.h"
#include "platform/qt/display_text.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/path_text.h"
#include "view/file_view_accessible.h"

namespace pellora {

CFileView::CFileView(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setRange(0, 100);
  horizontalScrollBar()->setRange(0, 100);
  // actionTriggered comes from the user's scroll actions and not from setValue, so a position set
  // by the program does not come back as a scroll request.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &CFileView::OnVScroll);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, &CFileView::OnHScroll);
  // Every paint covers its whole rectangle, so Qt need not clear it first.
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);

  m_font = QApplication::font();
  // Null measures the m_font just set, so this must follow it; m_logfont keeps its default.
  SetViewFont(nullptr);
  RegisterViewCommands();
  RegisterRecordCommands();
  RegisterPrintCommands();
  CFileViewAccessible::Install();
  setAccessibleName(QStringLiteral("File View"));
}

CFileView::~CFileView() {
  StopAutoScroll();
  // The dialog goes with the view and says so: not to this half-destroyed view.
  if (m_pReplaceDlg) disconnect(m_pReplaceDlg, nullptr, this, nullptr);
}

void CFileView::SetOptions(const DisplaySettings& display) {
  m_bLineNumbers = display.lineNumbers;
  m_nTabSize = display.tabSize;
  m_fLeftMargin = display.leftMargin;
  m_bHeader = display.header;
  m_bMultitask = display.multitask;
  // The open document learns of Multitask at once, whereas a new tab size is handed over when the
  // next document is loaded.
  if (m_pBuf) m_pBuf->SetMultitask(display.multitask);  // its long finds and pastes yield by it
  m_nLineWrapCol = display.lineWrapCol;
  m_nGutter = m_bLineNumbers ? m_nGutterWidth : 0;
}

void CFileView::SetViewFont(const LogFont* plf) {
  if (plf) {
    m_font = FontFromLogFont(*plf);
    m_logfont = *plf;
  }
  m_painter.SetFont(m_font, viewport());
  m_nRowHeight = m_painter.Rows().RowHeight();
  m_nAveCharWidth = m_painter.Rows().AveCharWidth();
  // Whole rows only: 610 pixels at 20 a row give 30.
  m_nLinesPerScreen = viewport()->height() / m_nRowHeight;
  if (m_pBuf) RefreshLines();
  MeasureGutter();
  viewport()->update();
}

// The target is held by plain pointer and not owned, so it must stay alive while it is set here.
void CFileView::SetNotify(int id, INotifyTarget* wnd) {
  m_nNotifyID = id;
  m_pNotifyWnd = wnd;
}

// The width follows from the line count and the character width, so this runs again after either
// changes: 6 places of 8 pixels make 48. m_nGutterWidth is kept even with the numbers off, when
// m_nGutter, the space really taken, is 0.
void CFileView::MeasureGutter() {
  m_nGutterPlaces = LineNumberPlaces(m_lLineCount);
  m_nGutterWidth = m_nGutterPlaces * m_nAveCharWidth;
  m_nGutter = m_bLineNumbers ? m_nGutterWidth : 0;
}

bool CFileView::OpenFile(const std::string& path, LineIndex top) {
  m_szName = path;
  Q_EMIT TitleChanged(PathText(path));
  m_pBuf.reset();
  m_sel.Clear();
  StopAutoScroll();
  // Loading may pump events: keys and paints meanwhile must not reach a
  // half-loaded document, so it becomes the view's only when complete.
  auto doc = std::make_unique<CFileBuf>(m_services);
  const bool loaded = doc->Load(path, m_nTabSize, m_bMultitask);
  // Read now because a failed load discards doc, and the reason with it, on return.
  m_nOpenError = doc->LoadError();
  if (!loaded) {
    // An empty name closes the view: no load failed.
    if (!path.empty()) m_services.beep->Beep();
    m_find.Rewind();
    // An empty view still counts one line, the same floor ShowNewDocument applies.
    m_lLineCount = 1;
    m_lTopLine = 0;
    m_nXScroll = 0;
    m_visible.clear();
    m_shown.clear();
    MeasureGutter();
    ShowVerticalPosition();
    ShowHorizontalPosition();
    viewport()->update();
    return false;
  }
  m_pBuf = std::move(doc);
  ShowNewDocument(top);
  return true;
}

// A document that has just become the view's, shown from top without a mark.
void CFileView::ShowNewDocument(LineIndex top) {
  m_pszMark.reset();
  // The floor of 1 keeps the clamp's upper bound from falling below 0. With 120 lines, a top of
  // 500 becomes 119.
  m_lLineCount = std::max<LineIndex>(1, m_pBuf->GetLineCount());
  m_lTopLine = std::clamp<LineIndex>(top, 0, m_lLineCount - 1);
  m_find.Rewind();
  MeasureGutter();
  RefreshLines();
  m_nXScroll = 0;
  viewport()->update();
  ShowVerticalPosition();
  ShowHorizontalPosition();
  setFocus();
}

bool CFileView::RefreshLines() {
  if (!m_pBuf) return false;
  std::vector<std::string> previous;
  // The swap keeps the old lines for comparison and gives GetLines an empty vector to fill.
  previous.swap(m_visible);
  bool ok = m_pBuf->GetLines(m_lTopLine, m_nLinesPerScreen, m_visible);
  // m_lTopLine may have moved already; m_lShownTop is still the top line the old rows were built
  // for.
  RebuildShown(previous, m_lShownTop);
  return ok;
}

// A line that was on screen before and is unchanged keeps its layout, so a
// scroll by a few lines lays out only the lines that come into view.
void CFileView::RebuildShown(std::vector<std::string>& previous, LineIndex previousTop) {
  std::vector<ShownLine> shown(m_visible.size());
  for (std::size_t i = 0; i < m_visible.size(); ++i) {
    // The row this line had before: with the top going from 10 to 13, new row 0 was row 3. A line
    // formerly above the window gives a negative number, which the test below must reject before j
    // is used.
    LineIndex was = m_lTopLine + static_cast<LineIndex>(i) - previousTop;
    auto j = static_cast<std::size_t>(was);
    if (was >= 0 && j < previous.size() && j < m_shown.size() && previous[j] == m_visible[i]) {
      // Moving is enough, since different new rows come from different old ones and m_shown is
      // replaced afterwards.
      shown[i] = std::move(m_shown[j]);
    } else {
      shown[i].text = RowPainter::DisplayText(m_visible[i]);
    }
  }
  m_shown = std::move(shown);
  m_lShownTop = m_lTopLine;
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

// With a gutter of 48, a scroll of 16 and a prefix 40 wide, x is 72. The row must be below
// ShownRows(), as it is not checked here.
int CFileView::ShownTextX(int row, int chars) const {
  const QString& text = ShownText(row);
  return m_nGutter - m_nXScroll + m_painter.Rows().PrefixWidth(text, chars);
}

void CFileView::DropMark() {
  if (m_pszMark) {
    // Must come before the extents are zeroed, because the rectangle to repaint is computed from
    // them.
    UpdateMarkRect();
    m_pszMark.reset();
  }
  m_lMarkLine = 0;
  m_nMarkLeft = m_nMarkRight = 0;
}

// Turns byte offsets, end exclusive, into pixels by way of character counts. The extents leave out
// gutter and scroll, which are added when the place is repainted.
void CFileView::PlaceMark(std::string_view lineText, std::size_t pos, std::size_t end) {
  QString shown = RowPainter::DisplayText(lineText);
  m_nMarkLeft = m_painter.Rows().PrefixWidth(shown, CharCountOfPrefix(lineText, pos));
  m_nMarkRight = m_painter.Rows().PrefixWidth(shown, CharCountOfPrefix(lineText, end));
  UpdateMarkRect();
}

bool CFileView::SetMark(std::string_view lineText, std::string_view text, LineIndex line, int col,
                        bool matchCase) {
  DropMark();
  if (text.empty()) return false;
  std::string a(lineText);
  std::string b(text);
  if (!matchCase) {
    AnsiUpper(a.data(), a.size());
    AnsiUpper(b.data(), b.size());
  }
  // Kept as given, not in upper case, and kept even if the search below finds nothing: the mark
  // then has text but no width, and the result is still true.
  m_pszMark = std::string(text);
  m_lMarkLine = line;
  std::size_t pos = a.find(b);
  std::size_t end = pos + b.size();
  const std::size_t from = static_cast<std::size_t>(std::max(col, 0));
  if (pos == std::string::npos && ContinuesOnNext(a) && from < a.size() &&
      b.compare(0, a.size() - from, a, from) == 0) {
    // A hit that runs on into the rest of a long line: its part in this one.
    pos = from;
    // For "hello" in a piece "xxxhel" with col 3, the three bytes "hel" agree, so 3 to 6 is
    // marked.
    end = a.size();
  }
  if (pos != std::string::npos && pos < a.size()) PlaceMark(lineText, pos, end);
  return true;
}

bool CFileView::SetMarkSpan(std::string_view lineText, LineIndex line, std::size_t col,
                            std::size_t length) {
  DropMark();
  if (length == 0 || col >= lineText.size()) return false;
  // In a line of 10 bytes, col 7 and length 5 end at 10, marking three bytes.
  const std::size_t end = std::min(lineText.size(), col + length);
  m_pszMark = std::string(lineText.substr(col, end - col));
  m_lMarkLine = line;
  PlaceMark(lineText, col, end);
  return true;
}

void CFileView::ClearMark() {
  SetMark({}, {}, 0, 0, false);
}

// The mark is drawn by the paint; changing it repaints just its place.
void CFileView::UpdateMarkRect() {
  LineIndex row = m_lMarkLine - m_lTopLine;
  if (row < 0 || row > static_cast<LineIndex>(m_visible.size())) return;
  int x0 = m_nGutter - m_nXScroll;
  viewport()->update(QRect(x0 + m_nMarkLeft, static_cast<int>(row) * m_nRowHeight,
                           m_nMarkRight - m_nMarkLeft, m_nRowHeight));
}

void CFileView::paintEvent(QPaintEvent* event) {
  ViewPicture picture;
  picture.topLine = m_lTopLine;
  // The rows are lent by pointer, not copied; Paint is done with the picture before this method
  // returns.
  picture.lines = &m_shown;
  picture.lineNumbers = m_bLineNumbers;
  picture.gutterWidth = m_nGutterWidth;
  picture.gutterPlaces = m_nGutterPlaces;
  picture.xScroll = m_nXScroll;
  picture.selLo = SelLo();
  picture.selHi = SelHi();
  picture.hasMark = m_pszMark.has_value();
  picture.markLine = m_lMarkLine;
  picture.markLeft = m_nMarkLeft;
  picture.markRight = m_nMarkRight;
  picture.textColor = palette().color(QPalette::WindowText);
  QPainter painter(viewport());
  m_painter.Paint(painter, event->rect(), picture);
}

void CFileView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The row count comes first, since RefreshLines asks the document for that many lines.
  m_nLinesPerScreen = viewport()->height() / m_nRowHeight;
  if (m_pBuf) RefreshLines();
  viewport()->update();
}

}  // namespace pellora
