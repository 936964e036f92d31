#include <algorithm>

#include "commands/command_ids.h"
#include "document/match.h"
#include "view/count_text.h"
#include "view/file_view.h"

namespace pellora {
namespace {

constexpr const char* kAnotherPassText =
    "Reached End of File  - there are more strings to change\nMake another Pass?";
constexpr const char* kAnotherPassCaption = "Replace All Function";

std::string TooLongText(std::int64_t lines) {
  const bool one = lines == 1;
  return CountText(lines, "line was", "lines were") + " left as " + (one ? "it was" : "they were") +
         ": the replacement would make " + (one ? "it" : "them") + " longer than " +
         CountText(kMaxLineBytes, "byte", "bytes") + ".";
}

}  // namespace

void CFileView::RegisterViewCommands() {
  OnCommand(cmd::ID_GOTO_SELECTION, [this] { OnGotoSelection(); });
  // The viewer decides these before the frame: both need a selection made.
  OnUpdateCommand(cmd::ID_GOTO_SELECTION, [this](CmdUI& ui) { ui.Enable(m_bSelActive); });
  OnUpdateCommand(cmd::ID_EDIT_COPY, [this](CmdUI& ui) { ui.Enable(m_bSelActive); });
}

bool CFileView::FindFirstLine(std::string_view text, bool matchCase, bool wholeWord) {
  if (!m_pBuf) return false;
  m_lFindLine = -1;
  return FindNextLine(text, matchCase, wholeWord, true);
}

bool CFileView::ShowFirstHit(std::string_view text, bool matchCase, bool wholeWord) {
  const LineIndex line = m_lFindLine;
  const int col = m_nFindCol;
  if (FindFirstLine(text, matchCase, wholeWord)) return true;
  m_lFindLine = line;
  m_nFindCol = col;
  return false;
}

bool CFileView::FindNextLine(std::string_view text, bool matchCase, bool wholeWord, bool show) {
  if (!m_pBuf) return false;
  LineIndex line = m_lFindLine + 1;
  int col = 0;
  if (line >= m_lLineCount) return false;
  bool found = m_pBuf->FindNext(text, matchCase, &line, &col, wholeWord);
  m_lFindLine = line;
  m_nFindCol = col;
  if (!found || !show) return found;
  ScrollLines(line - m_lTopLine);
  LineIndex row = line - m_lTopLine;
  std::string lineText = row >= 0 && row < static_cast<LineIndex>(m_visible.size())
                             ? m_visible[static_cast<std::size_t>(row)]
                             : std::string(m_pBuf->GetLine(m_pBuf->GetLinePosition(line)));
  // A hit begins with the text's prefix before a [n] gap, as typed: that is
  // what is marked, and a single character is not worth marking.
  const std::string prefix = PreparePattern(text, true).prefix;
  if (prefix.size() <= 1) {
    ClearMark();
  } else {
    SetMark(lineText, prefix, line, col, matchCase);
  }
  return found;
}

// The document reports where the text first occurs in the line, which with
// Whole Words may be inside a longer word: the replacement goes to the word.
int CFileView::ReplaceColumn(LineIndex line, int col, std::string_view text, bool matchCase,
                             bool wholeWord) {
  if (!wholeWord) return col;
  POSITION p = m_pBuf->GetLinePosition(line);
  if (!p) return col;
  std::string_view lineText = m_pBuf->GetLine(p);
  std::size_t word;
  // A piece of a long line reads on into the next line, as the find read it.
  if (POSITION next = m_pBuf->Lines().Next(p); next && ContinuesOnNext(lineText)) {
    word = WholeWordAt(std::string(lineText).append(m_pBuf->GetLine(next)), text, matchCase);
  } else {
    word = WholeWordAt(lineText, text, matchCase);
  }
  return word < lineText.size() ? static_cast<int>(word) : col;
}

ReplaceOutcome CFileView::ReplaceFound(LineIndex line, int col, std::string_view text,
                                       std::string_view repl, bool matchCase, bool wholeWord) {
  col = ReplaceColumn(line, col, text, matchCase, wholeWord);
  return m_pBuf->ReplaceHit(line, col, text.size(), repl);
}

bool CFileView::ReplaceLine(std::string_view text, std::string_view repl, bool matchCase,
                            bool wholeWord) {
  if (!m_pBuf) return false;
  LineIndex line = m_lFindLine;
  int col = 0;
  // A line the replacement would make too long stays as it is, and so
  // does the find position: the user sees the text still there.
  bool replaced =
      m_pBuf->FindNext(text, matchCase, &line, &col, wholeWord) &&
      ReplaceFound(line, col, text, repl, matchCase, wholeWord) == ReplaceOutcome::kReplaced;
  if (!replaced) {
    m_services.beep->Beep();
    return false;
  }
  FindNextLine(text, matchCase, wholeWord, true);
  RefreshLines();
  viewport()->update();
  return true;
}

bool CFileView::AskAnotherPass() {
  Prompt prompt{kAnotherPassText, kAnotherPassCaption, PromptButtons::kYesNo, PromptIcon::kNone};
  return m_services.prompts->Ask(prompt) == PromptAnswer::kYes;
}

// Between lines: the meter shows how far down the pass is, and with
// Multitask on the window handles its events (Escape among them).
void CFileView::ShowRunProgress(LineIndex line, int* shown) {
  int percent = std::clamp(static_cast<int>(line * 100 / m_lLineCount), 1, 100);
  if (percent != *shown) {
    *shown = percent;
    m_services.meter->SetPercent(percent);
  }
  if (m_bMultitask) m_services.pump->PumpMessages();
}

void CFileView::ReplaceTally::Note(ReplaceOutcome outcome, LineIndex line) {
  if (outcome == ReplaceOutcome::kReplaced) {
    ++total;
    ++pass;
  } else if (outcome == ReplaceOutcome::kTooLong && line != lastTooLong) {
    // A pass meets a line at most twice, one after the other.
    ++tooLong;
    lastTooLong = line;
  }
}

void CFileView::ReplaceTally::NewPass() {
  pass = 0;
  tooLong = 0;
  lastTooLong = -1;
}

// At the end of a pass the next starts at the first line, when the text is
// still there and the user wants it. A pass over every line that changed
// nothing is not offered again: another would change nothing either.
bool CFileView::StartAnotherPass(std::string_view text, bool matchCase, bool wholeWord,
                                 bool worth) {
  m_lFindLine = worth ? -1 : 0;
  m_nFindCol = 0;
  return worth && FindNextLine(text, matchCase, wholeWord, false) && !m_bStopRun &&
         AskAnotherPass();
}

bool CFileView::ReplaceAll(std::string_view text, std::string_view repl, bool matchCase,
                           bool wholeWord) {
  if (!m_pBuf) return false;
  m_bRunActive = true;
  m_bStopRun = false;
  LineIndex line = m_lFindLine;
  int col = m_nFindCol;
  if (line < 0 || line > m_lLineCount) {
    line = 0;
    col = 0;
  }
  bool everyLine = line == 0;  // the pass under way covers the whole document
  ReplaceTally tally;
  bool found = m_pBuf->FindNext(text, matchCase, &line, &col, wholeWord);
  int shown = 0;
  while (found && !m_bStopRun) {
    tally.Note(ReplaceFound(line, col, text, repl, matchCase, wholeWord), line);
    ShowRunProgress(line, &shown);
    if (m_bStopRun) break;
    // From the line after the find position, which the first hit of a pass
    // did not move.
    found = FindNextLine(text, matchCase, wholeWord, false);
    if (!found && !m_bStopRun) {
      found = StartAnotherPass(text, matchCase, wholeWord, tally.pass > 0 || !everyLine);
      everyLine = true;
      if (found) tally.NewPass();
    }
    line = m_lFindLine;
    col = m_nFindCol;
  }
  EndReplaceAll(tally);
  return true;
}

void CFileView::EndReplaceAll(const ReplaceTally& tally) {
  m_bRunActive = false;
  m_bStopRun = false;
  RefreshLines();
  viewport()->update();
  m_services.beep->Beep();
  ReportCount(tally.total, "replacement", "replacements");
  if (tally.tooLong > 0) m_services.prompts->Tell(TooLongText(tally.tooLong));
}

void CFileView::OpenReplaceDialog() {
  if (!m_pReplaceDlg) {
    m_pReplaceDlg = new CFindReplaceDlg(this);
    connect(m_pReplaceDlg, &CFindReplaceDlg::Request, this, &CFileView::OnFindReplace);
  }
  m_pReplaceDlg->Present();
}

int CFileView::OnFindReplace(const FindReplaceRequest& request) {
  if (request.Has(FR_DIALOGTERM)) {
    m_pReplaceDlg.clear();
    StopRun();  // Cancel during a Replace All stops it
    return 0;
  }
  if (!m_pBuf) return 0;
  // Not routed as the frame's commands are, so it keeps other commands out itself.
  BusyHold busy(BusyGate());
  if (!busy.held()) {
    m_services.beep->Beep();
    return 0;
  }
  m_services.meter->SetPercent(5);
  const std::string& text = request.findWhat;
  const std::string& repl = request.replaceWith;
  const bool matchCase = request.Has(FR_MATCHCASE);
  const bool wholeWord = request.Has(FR_WHOLEWORD);
  // A search that reached the end starts again from the top, at line 1.
  if (m_lFindLine < 0 || m_lFindLine >= m_lLineCount - 1) {
    m_lFindLine = 0;
    m_nFindCol = 0;
  }
  if (text.empty()) {
    m_services.meter->SetPercent(0);
    return 0;
  }
  if (request.Has(FR_FINDNEXT) && !FindNextLine(text, matchCase, wholeWord, true)) {
    m_services.beep->Beep();
  }
  if (request.Has(FR_REPLACE)) ReplaceLine(text, repl, matchCase, wholeWord);
  if (request.Has(FR_REPLACEALL)) ReplaceAll(text, repl, matchCase, wholeWord);
  m_services.meter->SetPercent(0);
  return 1;
}

void CFileView::OnGotoSelection() {
  if (m_bSelActive) ScrollLines(SelLo() - m_lTopLine);
}

}  // namespace pellora
