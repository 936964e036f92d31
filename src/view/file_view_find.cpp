#include "commands/command_ids.h"
#include "match/fold_compare.h"
#include "match/match.h"
#include "view/count_text.h"
#include "view/file_view.h"

namespace pellora {
namespace {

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
  OnUpdateCommand(cmd::ID_GOTO_SELECTION, [this](CmdUI& ui) { ui.Enable(m_sel.active); });
  OnUpdateCommand(cmd::ID_EDIT_COPY, [this](CmdUI& ui) { ui.Enable(m_sel.active); });
}

bool CFileView::FindFirstLine(const MatchOptions& match) {
  if (!m_pBuf) return false;
  m_find.BeforeFirstLine();
  return FindNextLine(match, true);
}

bool CFileView::ShowFirstHit(const MatchOptions& match) {
  const FindReplaceState::Position position = m_find.GetPosition();
  if (FindFirstLine(match)) return true;
  m_find.SetPosition(position);
  return false;
}

bool CFileView::FindNextLine(const MatchOptions& match, bool show) {
  if (!m_pBuf) return false;
  bool found = m_find.FindNextLine(*m_pBuf, match);
  if (found && show) ShowHit(match);
  return found;
}

void CFileView::ShowHit(const MatchOptions& match) {
  const LineIndex line = m_find.FindLine();
  ScrollLines(line - m_lTopLine);
  LineIndex row = line - m_lTopLine;
  std::string lineText = row >= 0 && row < static_cast<LineIndex>(m_visible.size())
                             ? m_visible[static_cast<std::size_t>(row)]
                             : std::string(m_pBuf->GetLine(m_pBuf->GetLinePosition(line)));
  // A pattern's match is marked as long as it is, a one-byte one too; an
  // empty match marks nothing, though the view has moved to it.
  if (match.IsRegex()) {
    SetMarkSpan(lineText, line, static_cast<std::size_t>(m_find.FindCol()), m_find.FindLength());
    return;
  }
  // A hit begins with the text's prefix before a [n] gap, as typed: that is
  // what is marked, and a single character is not worth marking.
  const std::string prefix = PreparePattern(match.text, true).prefix;
  const std::size_t col = static_cast<std::size_t>(m_find.FindCol());
  if (prefix.size() <= 1) {
    ClearMark();
  } else if (!match.matchCase && FoldsByUnicode(prefix)) {
    // Letters folded by Unicode rules may cover other bytes than the text's.
    SetMarkSpan(lineText, line, col, LiteralLengthAt(lineText, col, {prefix, false}));
  } else {
    SetMark(lineText, prefix, line, m_find.FindCol(), match.matchCase);
  }
}

bool CFileView::ReplaceLine(const MatchOptions& match, std::string_view repl) {
  if (!m_pBuf) return false;
  // A line the replacement would make too long stays as it is, and so
  // does the find position: the user sees the text still there.
  if (!m_find.ReplaceInFindLine(*m_pBuf, match, repl)) {
    m_services.beep->Beep();
    return false;
  }
  FindNextLine(match, true);
  RefreshLines();
  viewport()->update();
  return true;
}

bool CFileView::ReplaceAll(const MatchOptions& match, std::string_view repl) {
  if (!m_pBuf) return false;
  // With Multitask on the window handles its events between lines.
  EndReplaceAll(m_find.ReplaceAll(*m_pBuf, match, repl, m_bMultitask));
  return true;
}

void CFileView::EndReplaceAll(const ReplaceTally& tally) {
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
  const MatchOptions match = request.Match();
  const std::string& repl = request.replaceWith;
  m_find.StartOverAtEnd(m_lLineCount);
  if (match.text.empty()) {
    m_services.meter->SetPercent(0);
    return 0;
  }
  if (request.Has(FR_FINDNEXT) && !FindNextLine(match, true)) m_services.beep->Beep();
  if (request.Has(FR_REPLACE)) ReplaceLine(match, repl);
  if (request.Has(FR_REPLACEALL)) ReplaceAll(match, repl);
  m_services.meter->SetPercent(0);
  return 1;
}

void CFileView::OnGotoSelection() {
  if (m_sel.active) ScrollLines(SelLo() - m_lTopLine);
}

}  // namespace pellora
