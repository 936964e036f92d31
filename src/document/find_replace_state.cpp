#include "document/find_replace_state.h"

#include <algorithm>
#include <string>

#include "match/match.h"
#include "match/pattern_check.h"
#include "match/replacement.h"

namespace pellora {
namespace {

constexpr const char* kAnotherPassText =
    "Reached End of File  - there are more strings to change\nMake another Pass?";
constexpr const char* kAnotherPassCaption = "Replace All Function";

// As the viewer counts them: an empty document shows one line.
LineIndex ShownLineCount(const CFileBuf& doc) {
  return std::max<LineIndex>(1, doc.GetLineCount());
}

}  // namespace

void FindReplaceState::StartOverAtEnd(LineIndex lineCount) {
  if (m_lFindLine < 0 || m_lFindLine >= lineCount - 1) {
    m_lFindLine = 0;
    m_nFindCol = 0;
  }
}

bool FindReplaceState::FindNextLine(CFileBuf& doc, const MatchOptions& match) {
  LineIndex line = m_lFindLine + 1;
  int col = 0;
  m_lastStatus = FindStatus::kNone;
  if (line >= ShownLineCount(doc)) return false;
  m_lastStatus = doc.FindMatch(match, &line, &col, &m_nFindLength);
  TellFault(doc, m_lastStatus, line);
  if (m_lastStatus == FindStatus::kBadPattern) return false;
  m_lFindLine = line;
  m_nFindCol = col;
  return m_lastStatus == FindStatus::kFound;
}

void FindReplaceState::TellFault(const CFileBuf& doc, FindStatus status, LineIndex line) {
  if (status == FindStatus::kTooComplex) {
    m_services.prompts->Tell("The pattern is too complex for line " + std::to_string(line + 1) +
                             ": the find stopped there.");
  } else if (status == FindStatus::kBadPattern && doc.FindError()) {
    m_services.prompts->Tell(DescribePatternError(*doc.FindError()));
  }
}

bool FindReplaceState::ReplacementRefused(const MatchOptions& match, std::string_view repl) {
  std::optional<PatternError> error = CheckReplacement(match, repl);
  if (error) m_services.prompts->Tell(DescribeReplacementError(*error));
  return error.has_value();
}

// The document reports where the text first occurs in the line, which with
// Whole Words may be inside a longer word: the replacement goes to the word.
int FindReplaceState::ReplaceColumn(CFileBuf& doc, LineIndex line, int col,
                                    const MatchOptions& match) {
  if (!match.wholeWord || match.IsRegex()) return col;
  POSITION p = doc.GetLinePosition(line);
  if (!p) return col;
  std::string_view lineText = doc.GetLine(p);
  std::size_t word;
  // A piece of a long line reads on into the next line, as the find read it.
  if (POSITION next = doc.Lines().Next(p); next && ContinuesOnNext(lineText)) {
    word =
        WholeWordAt(std::string(lineText).append(doc.GetLine(next)), match.text, match.matchCase);
  } else {
    word = WholeWordAt(lineText, match.text, match.matchCase);
  }
  return word < lineText.size() ? static_cast<int>(word) : col;
}

ReplaceOutcome FindReplaceState::ReplaceFound(CFileBuf& doc, LineIndex line, int col,
                                              const MatchOptions& match, std::string_view repl) {
  return doc.ReplaceMatch(match, line, ReplaceColumn(doc, line, col, match), repl);
}

bool FindReplaceState::ReplaceInFindLine(CFileBuf& doc, const MatchOptions& match,
                                         std::string_view repl) {
  if (ReplacementRefused(match, repl)) return false;
  LineIndex line = m_lFindLine;
  int col = 0;
  m_lastStatus = doc.FindMatch(match, &line, &col);
  TellFault(doc, m_lastStatus, line);
  return m_lastStatus == FindStatus::kFound &&
         ReplaceFound(doc, line, col, match, repl) == ReplaceOutcome::kReplaced;
}

bool FindReplaceState::AskAnotherPass() {
  Prompt prompt{kAnotherPassText, kAnotherPassCaption, PromptButtons::kYesNo, PromptIcon::kNone};
  return m_services.prompts->Ask(prompt) == PromptAnswer::kYes;
}

// Between lines: the meter shows how far down the pass is, and with yield
// the window handles its events (Escape among them).
void FindReplaceState::ShowRunProgress(LineIndex line, LineIndex lineCount, bool yield,
                                       int* shown) {
  int percent = std::clamp(static_cast<int>(line * 100 / lineCount), 1, 100);
  if (percent != *shown) {
    *shown = percent;
    m_services.meter->SetPercent(percent);
  }
  if (yield) m_services.pump->PumpMessages();
}

// At the end of a pass the next starts at the first line, when the text is
// still there and the user wants it. A pass over every line that changed
// nothing is not offered again: another would change nothing either.
bool FindReplaceState::StartAnotherPass(CFileBuf& doc, const MatchOptions& match, bool worth) {
  m_lFindLine = worth ? -1 : 0;
  m_nFindCol = 0;
  return worth && FindNextLine(doc, match) && !m_bStopRun && AskAnotherPass();
}

ReplaceTally FindReplaceState::ReplaceAll(CFileBuf& doc, const MatchOptions& match,
                                          std::string_view repl, bool yield) {
  if (ReplacementRefused(match, repl)) return {};
  m_bRunActive = true;
  m_bStopRun = false;
  const LineIndex lineCount = ShownLineCount(doc);
  LineIndex line = m_lFindLine;
  int col = m_nFindCol;
  if (line < 0 || line > lineCount) {
    line = 0;
    col = 0;
  }
  bool everyLine = line == 0;  // the pass under way covers the whole document
  ReplaceTally tally;
  m_lastStatus = doc.FindMatch(match, &line, &col);
  TellFault(doc, m_lastStatus, line);
  bool found = m_lastStatus == FindStatus::kFound;
  int shown = 0;
  while (found && !m_bStopRun) {
    tally.Note(ReplaceFound(doc, line, col, match, repl), line);
    ShowRunProgress(line, lineCount, yield, &shown);
    if (m_bStopRun) break;
    // From the line after the find position, which the first hit of a pass
    // did not move.
    found = FindNextLine(doc, match);
    if (!found && !m_bStopRun && m_lastStatus == FindStatus::kNone) {
      found = StartAnotherPass(doc, match, tally.pass > 0 || !everyLine);
      everyLine = true;
      if (found) tally.NewPass();
    }
    line = m_lFindLine;
    col = m_nFindCol;
  }
  m_bRunActive = false;
  m_bStopRun = false;
  return tally;
}

}  // namespace pellora
