#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/line_list.h"
#include "document/record_requests.h"
#include "document/translation.h"
#include "match/match_options.h"
#include "match/matcher.h"
#include "platform/atomic_file.h"
#include "platform/services.h"

namespace pellora {

// 0-based line index; a range of lines names its first and last line, both included.
using LineIndex = std::int64_t;

// Longest line the document holds, and the longest piece of a text line read at once.
inline constexpr std::size_t kMaxLineBytes = 4095;
inline constexpr std::size_t kReadPieceBytes = 4094;
// A line of a whole read piece or more that does not end in a line feed is
// taken for a piece of a longer line, which goes on in the next: a find reads
// the two as one. With tabs expanded a line end is a blank, so a whole line
// of that length is read with the next one too.
inline bool ContinuesOnNext(std::string_view line) {
  return line.size() >= kReadPieceBytes && line.back() != '\n';
}
// Long line-by-line work (paste, record operations, a find record by record)
// yields to the window and moves the meter once per this many lines.
inline constexpr LineIndex kLinesPerYield = 4096;
// Bytes per line of a document held as binary records.
inline constexpr std::size_t kBinaryRecordBytes = 80;

class FindNextSearch;
class RecordTest;
class LoadMeter;
class MemoryBudget;

// What a load that ran out of memory tells the user.
inline constexpr std::string_view kNoMemoryMessage = "Insufficient Global Memory Available";

// LoadError of a name that opened as something else than an ordinary file.
inline constexpr int kNotRegularFile = -1;

// Why reading a file's lines stopped short.
enum class LoadFailure {
  kNone,
  kUnreadable,
  kNoMemory,  // the lines would take more memory than may be had
};

// What the replacement of one hit came to.
enum class ReplaceOutcome {
  kReplaced,
  kTooLong,  // the line would pass kMaxLineBytes: it stays as it was
  kFailed,   // no such hit, or no memory for the new line
};

// What a find came to. kTooComplex: a backtracking engine gave up on a
// line, which is neither a hit nor a miss; kBadPattern: the regular
// expression does not compile (FindNextSearch::Error says why).
enum class FindStatus { kFound, kNone, kTooComplex, kBadPattern };

// The in-memory model of one file: its lines, what loading learned about it,
// and a cursor that makes access by line index cheap.
class CFileBuf {
 public:
  explicit CFileBuf(const Services& services = DefaultServices());
  virtual ~CFileBuf();
  CFileBuf(const CFileBuf&) = delete;
  CFileBuf& operator=(const CFileBuf&) = delete;

  // ---- loading, the line index, copy-out and saving ----
  // Called once, on a fresh object. Reads the file as long as it was when
  // opened, though it grow meanwhile. False, with no line held, when the file
  // cannot be opened, is empty, is no ordinary file or cannot be read to that
  // length; also when its lines would take more memory than the machine and
  // the process allow, which the message box tells.
  virtual bool Load(const std::string& name, int tabSize, bool multitask);
  // Why the last Load failed to open or read its file: the errno, or
  // kNotRegularFile; 0 when it loaded, or failed otherwise (an empty file,
  // too little memory).
  int LoadError() const { return m_nLoadError; }
  // Caps the memory the lines of later loads and pastes, and a copied block,
  // may take further (0: no cap of its own).
  void SetMemoryLimit(std::size_t bytes) { m_memoryLimit = bytes; }
  LineIndex GetLineCount() const { return m_lLineCount; }
  // Reading moves the line cursor only.
  POSITION GetLinePosition(LineIndex index) const;
  // n + 1 lines from first on (fewer at the end), for a window of n whole lines.
  bool GetLines(LineIndex first, int n, std::vector<std::string>& out) const;
  // Writes lines first..last atomically: on failure the old file is intact,
  // or, when it had to be rewritten in place, the result names the file that
  // holds the new content. A read-only file is refused (kReadOnly) unless the
  // user agreed to overwrite it.
  WriteResult SaveLines(const std::string& name, LineIndex first, LineIndex last,
                        bool overwriteReadOnly = false);
  // Tabs to blanks up to the next multiple of tab, other control bytes to one blank.
  static std::size_t ExpandTabs(std::string_view src, std::string& dst, int tab);

  // ---- text matching ----
  bool ScanFile(const std::string& path, const MatchOptions& match);

  // ---- editing and the clipboard ----
  bool RemoveLine(POSITION* pos);
  bool DeleteLines(LineIndex first, LineIndex last);
  // The block for the clipboard: each line, CR LF, then one NUL; nullopt when
  // the range holds no line.
  std::optional<std::string> CopyLines(LineIndex first, LineIndex last) const;
  bool PasteLines(LineIndex after);
  // Replaces the 1-based columns start to end, end included, of one line
  // (at pos, or else at its index) with the text given.
  bool ReplaceColumns(std::string_view with, LineIndex line, int start, int end, POSITION pos);
  // Replaces the length bytes of a find's hit from its 0-based column on. A
  // hit that runs from a piece of a long line on into the next line takes
  // the rest of its bytes from there.
  ReplaceOutcome ReplaceHit(LineIndex line, int column, std::size_t length, std::string_view with);
  // Replaces the match of a find that begins at the 0-based column: a
  // literal text's bytes with repl as it stands, a regular expression's
  // match with repl's group references expanded (Replacement).
  ReplaceOutcome ReplaceMatch(const MatchOptions& match, LineIndex line, int column,
                              std::string_view repl);

  // ---- record operations (1-based columns, 0 = anywhere) ----
  // wanted false finds a line that does not match.
  POSITION FindRecord(const MatchOptions& match, POSITION* pos, int column, bool wanted);
  bool SetRecordLength(int n);
  bool DeleteRecords(const FindDeleteRequest& request);
  // *changed, when given, counts the records replaced in.
  bool ReplaceInRecords(const ColumnReplaceRequest& request, LineIndex* changed = nullptr);

  // ---- finding ----
  bool FindNext(const MatchOptions& match, LineIndex* line, int* column);
  // FindNext that tells why it found nothing, and the hit's length in bytes:
  // a literal text's, or the regular expression's match (0 for an empty one).
  FindStatus FindMatch(const MatchOptions& match, LineIndex* line, int* column,
                       std::size_t* length = nullptr);
  // Why the regular expression of the last find was refused.
  std::optional<PatternError> FindError() const;
  bool FindNextJoined(const MatchOptions& match, LineIndex* line, int* column);

  // ---- translation ----
  // Rewrites in into out through the table; the number of replacements made.
  // A read-only output is refused. With kOutputPartlyWritten, *recovery names
  // the file that holds the complete output.
  long Translate(const std::string& in, const std::string& out, std::vector<TransEntry>& table,
                 TranslateStatus* status = nullptr, std::string* recovery = nullptr);

  // ---- state ----
  std::string_view GetLine(POSITION pos) const { return m_lines.GetAt(pos); }
  // The lines themselves, to read: changes go through the operations above,
  // which keep the line count and the cursor right.
  CLStringList& Lines() { return m_lines; }
  const CLStringList& Lines() const { return m_lines; }
  bool IsText() const { return m_bIsText; }
  std::int64_t GetFileLength() const { return m_lFileLength; }
  const std::string& GetFileName() const { return m_szFileName; }
  int GetTabSize() const { return m_nTabSize; }
  void SetTabSize(int tabSize) { m_nTabSize = tabSize; }
  void SetMultitask(bool multitask) { m_bMultitask = multitask; }
  // Whether saving ends lines with CR LF (the loaded file's first line did).
  bool GetCrLf() const { return m_bCrLf; }
  // Whether an edit changed the lines since the load or since the owner said
  // they were kept (a save of the whole document).
  bool IsModified() const { return m_bModified; }
  void SetModified(bool modified) { m_bModified = modified; }

 private:
  void ResetCursor() {
    m_posCur = {};
    m_lCurLine = 0;
  }
  void UpdateCount() { m_lLineCount = m_lines.GetCount(); }
  // Inserts one line (after a tab expansion when the tab size asks for it),
  // continued on further lines where it outgrows kMaxLineBytes. Returns the
  // last line inserted, null when memory ran out.
  POSITION InsertExpanded(POSITION after, std::string_view raw);
  POSITION InsertSplit(POSITION after, std::string_view line);
  ReplaceOutcome ReplaceAcross(POSITION p, std::size_t column, std::size_t lastLine,
                               std::size_t lastColumn, std::string_view with);
  bool IsTextFile(int fd);
  LoadFailure ReadTextLines(int fd, MemoryBudget& budget);
  LoadFailure ReadTextParallel(int fd, const std::vector<std::int64_t>& bounds, LoadMeter& meter,
                               MemoryBudget& budget, bool* crlf);
  LoadFailure ReadLines(int fd);
  LoadFailure ReadBinaryRecords(int fd);
  void FindProgress(LineIndex index, int* shown);
  // The byte a line feed became when the lines were loaded.
  char LineEnd() const { return m_nTabSize >= 1 ? ' ' : '\n'; }
  // How far a record operation got: the records examined, and whether the
  // matcher gave up on the last.
  struct RecordWalk {
    LineIndex examined = 0;
    bool tooComplex = false;
  };
  POSITION NextRecord(RecordTest& test, POSITION* pos, bool wanted, RecordWalk* walk);
  bool RecordFault(const RecordTest& test, const RecordWalk& walk);
  FindNextSearch& SearchFor(const MatchOptions& match);
  void Meter(int percent) { m_pMeter->SetPercent(percent); }
  void Yield() { m_services.pump->PumpMessages(); }
  // With Multitask on, lets the event loop run every few thousand records.
  void YieldEveryRecords();

  Services m_services;
  // The cursor, a cache that reading moves: the document lives on the GUI
  // thread only, so a const read may move it.
  mutable LineIndex m_lCurLine = 0;
  mutable POSITION m_posCur;
  LineIndex m_lLineCount = 0;
  CLStringList m_lines{1000};
  int m_nTabSize = 8;
  std::string m_szFileName;
  bool m_bMultitask = false;
  LineIndex m_lRecordsSinceYield = 0;
  bool m_bIsText = true;
  IStatusMeter* m_pMeter;
  std::int64_t m_lFileLength = 0;
  bool m_bCrLf = false;
  std::size_t m_memoryLimit = 0;
  int m_nLoadError = 0;
  bool m_bModified = false;
  std::unique_ptr<FindNextSearch> m_pFind;  // the find run last, kept for the next
};

}  // namespace pellora
