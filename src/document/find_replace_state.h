#pragma once

#include <string_view>

#include "document/file_buf.h"
#include "document/replace_tally.h"
#include "match/match_options.h"
#include "platform/services.h"

namespace pellora {

// The viewer's line-oriented find and its replacements, run against the
// document the viewer shows: where the last hit was, and Replace All with
// its passes. Showing a hit is the viewer's; this asks the user only
// whether to make another pass.
class FindReplaceState {
 public:
  // Where the last hit was: the next find examines the lines after it.
  struct Position {
    LineIndex line = 0;
    int col = 0;
  };

  explicit FindReplaceState(const Services& services = DefaultServices()) : m_services(services) {}
  void SetServices(const Services& services) { m_services = services; }

  LineIndex FindLine() const { return m_lFindLine; }
  int FindCol() const { return m_nFindCol; }
  // The bytes of the last hit: a regular expression's match, maybe none.
  std::size_t FindLength() const { return m_nFindLength; }
  // What the last find came to; a pattern too complex or refused has been
  // told to the user.
  FindStatus LastStatus() const { return m_lastStatus; }
  Position GetPosition() const { return {m_lFindLine, m_nFindCol}; }
  void SetPosition(Position position) {
    m_lFindLine = position.line;
    m_nFindCol = position.col;
  }
  // Before the first line: the next find examines line 0 on.
  void BeforeFirstLine() { m_lFindLine = -1; }
  // After a load or an edit the next find starts at line 1; the column stays.
  void Rewind() { m_lFindLine = 0; }
  // A find that reached the document's end, or is outside it, starts again
  // from the top, at line 1.
  void StartOverAtEnd(LineIndex lineCount);

  // The next line after the find position that holds the text; a miss
  // leaves the find position on the last line, so the next find fails at
  // once. False, with the position as it was, when it is on the last line.
  // A regular expression the matcher gives up on stops the find on that
  // line, with a message.
  bool FindNextLine(CFileBuf& doc, const MatchOptions& match);
  // Replaces the first occurrence in the line of the last hit, or the next
  // line holding the text; the find position stays. False when nothing was
  // replaced, also when the line would grow too long.
  bool ReplaceInFindLine(CFileBuf& doc, const MatchOptions& match, std::string_view repl);
  // One occurrence per line per pass down the document from the find
  // position; at the end of a pass that left work it asks for another,
  // unless a pass over every line changed nothing. Between lines the meter
  // shows the pass's progress and, with yield, the pump runs, during which
  // StopRun ends the run.
  ReplaceTally ReplaceAll(CFileBuf& doc, const MatchOptions& match, std::string_view repl,
                          bool yield);
  // Asks a running Replace All to stop at its next line.
  void StopRun() { m_bStopRun = m_bRunActive; }
  bool IsRunActive() const { return m_bRunActive; }

 private:
  // Tells why a find stopped short of a hit or a miss.
  void TellFault(const CFileBuf& doc, FindStatus status, LineIndex line);
  // A replacement naming a group the pattern lacks is told and refused.
  bool ReplacementRefused(const MatchOptions& match, std::string_view repl);
  // The column where a replacement of the text goes in the hit line.
  static int ReplaceColumn(CFileBuf& doc, LineIndex line, int col, const MatchOptions& match);
  static ReplaceOutcome ReplaceFound(CFileBuf& doc, LineIndex line, int col,
                                     const MatchOptions& match, std::string_view repl);
  bool AskAnotherPass();
  bool StartAnotherPass(CFileBuf& doc, const MatchOptions& match, bool worth);
  void ShowRunProgress(LineIndex line, LineIndex lineCount, bool yield, int* shown);

  Services m_services;
  LineIndex m_lFindLine = 0;  // the line of the last hit; -1 before the first line
  int m_nFindCol = 0;         // the 0-based column of the last hit
  std::size_t m_nFindLength = 0;
  FindStatus m_lastStatus = FindStatus::kNone;
  bool m_bRunActive = false;  // a Replace All is running
  bool m_bStopRun = false;    // ... and has been asked to stop
};

}  // namespace pellora
