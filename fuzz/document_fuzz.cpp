// Loads a fuzzed file into a document, drives it through a fuzzed sequence of
// edits, record operations and look-ups, and after every step checks the
// line list's structure and the lines against a plain vector kept beside it.
//
// Input layout: content length (2 bytes, little-endian, at most 16384), the
// content, a byte whose value mod 9 is the tab size, a flags byte (bit 0: do
// not load, fill the empty document by pasting; bit 1: multitask; bit 2: the
// content is repeated up to the length in the next 2 bytes; bits 2 to 5 all
// set: up to 250,000 bytes plus that length times DOCUMENT_FUZZ_LARGE_STEP (2
// by default), so that loads cross their read blocks, followed by at most 2
// operations that do not grow lines), then operations, each an opcode byte
// followed by its arguments.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_buf.h"
#include "document_model.h"
#include "match/match.h"

namespace pellora {
namespace {

using namespace model;

constexpr std::size_t kMaxContent = 16384;
// CheckDocument walks the whole document after each operation, so this bounds the time one input
// can take.
constexpr int kMaxOps = 100;
constexpr std::size_t kLargeContent = 250000;
constexpr int kMaxLargeOps = 2;
// How many leading bytes Start looks at when it judges for itself whether the content is text or
// binary.
constexpr std::size_t kTextModeSniff = 999;

// The trap ends the process with a signal, which the fuzzer records as a crash together with the
// input; the message tells which rule broke.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "document_fuzz: %s\n", what);
  __builtin_trap();
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// s repeated and cut to n bytes: long lines and many lines from a short input.
std::string Repeated(std::string_view s, std::size_t n) {
  std::string out;
  // An empty s would never grow, and the loop below would not end. The result is then empty
  // whatever n is.
  if (s.empty()) return out;
  while (out.size() < n) out += s;
  // The loop adds whole copies and may overshoot: "abc" with n = 7 grows to 9 bytes and is cut to
  // "abcabca".
  out.resize(n);
  return out;
}

// Reads the fuzzer's bytes; past the end every read yields zeros.
class Input {
 public:
  // Keeps a pointer to the fuzzer's bytes without copying them, so they must outlive this object.
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_next >= m_size; }
  std::uint8_t Byte() { return Empty() ? 0 : m_data[m_next++]; }
  unsigned Word() {
    // The low byte is read in a statement of its own, because the operands of | have no fixed
    // order. Bytes 0x34 0x12 give 0x1234.
    unsigned lo = Byte();
    return lo | static_cast<unsigned>(Byte()) << 8;
  }
  bool Flag() { return (Byte() & 1) != 0; }
  // Unlike Byte, this does not fill up with zeros: when fewer than n bytes are left, the string is
  // shorter.
  std::string Bytes(std::size_t n) {
    n = std::min(n, m_size - std::min(m_next, m_size));
    std::string s(reinterpret_cast<const char*>(m_data + m_next), n);
    m_next += n;
    return s;
  }
  // Up to 63 bytes; with the high bit of the length byte they are repeated up
  // to a length of up to 4335 bytes, enough to outgrow a line.
  std::string Text() {
    std::uint8_t b = Byte();
    std::string s = Bytes(b & 0x3f);
    if ((b & 0x80) == 0) return s;
    // The low six bits of b give the length and 0x80 asks for repeating. For example 0x83, "abc"
    // and 0x02 give 3 + 2 * 17 = 37 bytes of "abcabc...".
    return Repeated(s, s.size() + std::size_t{Byte()} * 17);
  }
  // A clipboard block: a few lines with assorted endings.
  std::string Block() {
    // The empty ending runs a piece into the next one. The NUL ending needs its explicit length,
    // since a view made from the plain literal would be empty.
    static constexpr std::string_view kEnds[] = {"\r\n", "\r", "\n", "", std::string_view("\0", 1)};
    std::string block;
    for (int n = Byte() % 8; n > 0; --n) {
      block += Text();
      block += kEnds[Byte() % std::size(kEnds)];
    }
    return block;
  }
  // A line index from two below the first line to two past the last.
  LineIndex Index(LineIndex count) {
    // With 10 lines, v % 15 - 2 runs from -2 to 12, so indices on both sides of the document come
    // up. One byte suffices up to 250 lines, where the modulus is 255; a word reaches index 65533
    // at most.
    unsigned v = count > 250 ? Word() : Byte();
    return static_cast<LineIndex>(v % static_cast<unsigned>(count + 5)) - 2;
  }
  // Mostly small, sometimes up to a little past the longest line.
  int Column() {
    // Without the high bit the column is 0 to 127, with it 0 to 4099. Callers that need columns
    // from 1 must raise the 0 themselves.
    std::uint8_t b = Byte();
    return (b & 0x80) != 0 ? static_cast<int>(Word() % 4100) : (b & 0x7f);
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_next = 0;
};

// ---- the document's structure against the plain lines ----

std::vector<POSITION> WalkForward(const CLStringList& list) {
  std::vector<POSITION> walk;
  // Bounds the walk, so that links running in a circle fail instead of looping for ever. A single
  // surplus line passes here and is caught when CheckDocument compares the counts.
  std::int64_t limit = list.GetCount();
  for (POSITION p = list.GetHeadPosition(); p; p = list.Next(p)) {
    Check(static_cast<std::int64_t>(walk.size()) <= limit, "more lines from the head than counted");
    walk.push_back(p);
  }
  return walk;
}

// Counts k down from the forward walk's size. The test for k > 0 has to come before --k, which
// would otherwise wrap round and index outside the vector.
void CheckBackward(const CLStringList& list, const std::vector<POSITION>& walk) {
  std::size_t k = walk.size();
  for (POSITION p = list.GetTailPosition(); p; p = list.Prev(p)) {
    Check(k > 0, "more lines from the tail than from the head");
    Check(walk[--k] == p, "walking back meets another line than walking forward");
  }
  Check(k == 0, "fewer lines from the tail than from the head");
}

void CheckLookups(CFileBuf& doc, const std::vector<POSITION>& walk, LineIndex probe) {
  LineIndex n = static_cast<LineIndex>(walk.size());
  // Both ends, the middle, a changing probe and the first index outside on either side. Dividing
  // by n + 1 keeps an empty document from dividing by zero; there, every index must give a null
  // position.
  for (LineIndex i : {LineIndex{0}, n - 1, n / 2, probe % (n + 1), n, LineIndex{-1}}) {
    bool inside = i >= 0 && i < n;
    POSITION want = inside ? walk[static_cast<std::size_t>(i)] : POSITION{};
    Check(doc.GetLinePosition(i) == want, "GetLinePosition differs from a walk from the head");
    Check(doc.Lines().FindIndex(i) == want, "FindIndex differs from a walk from the head");
  }
}

// Holds the document and its model. Each operation reads its arguments, applies them to the
// document, checks the result and then makes the same change to the model; CheckDocument compares
// the two afterwards.
class Harness {
 public:
  Harness() : m_doc(Services{&m_meter, &m_pump, &m_clipboard, &m_beep, &m_prompts}) {}

  void Run(Input& in);

 private:
  void Start(Input& in);
  void Step(Input& in);
  void CheckDocument();
  // Gives up the comparison for this step by copying the document's lines. The structure, the
  // look-ups and the line length are still checked.
  void Resync() { m_model = ReadAll(); }
  void Adopt(const std::vector<std::size_t>& lines);
  Lines ReadAll() const;
  std::vector<POSITION> Walk() const { return WalkForward(m_doc.Lines()); }
  LineIndex Count() const { return static_cast<LineIndex>(m_model.size()); }
  // An empty range, so no line goes. It is called after RemoveLine has taken lines out and before
  // CheckDocument compares the counts.
  void Settle() { Check(m_doc.DeleteLines(0, -1), "DeleteLines(0, -1) failed"); }

  void OpDelete(Input& in);
  void OpCopy(Input& in);
  void OpPaste(Input& in);
  void OpReplaceColumns(Input& in);
  void OpSetRecordLength(Input& in);
  void OpDeleteRecords(Input& in);
  void OpReplaceInRecords(Input& in);
  void OpFindRecord(Input& in);
  void OpFindNext(Input& in);
  void OpGetLines(Input& in);
  void OpGetLinePosition(Input& in);
  void OpRemoveLines(Input& in);

  // The document gets pointers to these services, so they are declared before it: they are made
  // first and destroyed last.
  NullStatusMeter m_meter;
  NullYieldPump m_pump;
  InMemoryClipboard m_clipboard;
  NullBeep m_beep;
  NullPrompts m_prompts;
  CFileBuf m_doc;
  Lines m_model;
  // Changed by each CheckDocument by a fixed rule, so the same input probes the same indices when
  // it is run again.
  std::uint64_t m_probe = 0;
  bool m_large = false;
};

Lines Harness::ReadAll() const {
  Lines out;
  // Each line is copied into a string of the model's own, so later edits of the document cannot
  // change the model.
  for (POSITION p : Walk()) out.emplace_back(m_doc.GetLine(p));
  return out;
}

// Takes the document's word for lines whose outcome is the document's choice,
// so that every other line is still checked.
void Harness::Adopt(const std::vector<std::size_t>& lines) {
  if (lines.empty()) return;
  std::vector<POSITION> walk = Walk();
  // With another number of lines the indices would no longer fit the positions, so the whole model
  // is taken anew.
  if (walk.size() != m_model.size()) return Resync();
  for (std::size_t i : lines) m_model[i] = m_doc.GetLine(walk[i]);
}

void Harness::CheckDocument() {
  const CLStringList& list = m_doc.Lines();
  std::vector<POSITION> walk = Walk();
  LineIndex n = static_cast<LineIndex>(walk.size());
  Check(n == list.GetCount(), "the list's count differs from a walk from the head");
  Check(n == m_doc.GetLineCount(), "GetLineCount differs from a walk from the head");
  // The two negations make this "both null or both set", whatever positions they are.
  Check(!list.GetHeadPosition() == !list.GetTailPosition(), "only one of head and tail is null");
  CheckBackward(list, walk);
  // Must come before the loop, which uses the walk's indices on the model.
  Check(n == Count(), "line count differs from the model");
  for (std::size_t i = 0; i < walk.size(); ++i) {
    std::string_view line = m_doc.GetLine(walk[i]);
    Check(line.size() <= kMaxLineBytes, "a line is longer than kMaxLineBytes");
    Check(line == m_model[i], "a line differs from the model");
  }
  // Goes 0, 7, 224 and so on, wrapping as unsigned numbers do. The mask keeps 24 bits, so the
  // probe is not negative as a LineIndex.
  m_probe = m_probe * 31 + 7;
  CheckLookups(m_doc, walk, static_cast<LineIndex>(m_probe & 0xffffff));
}

// A file in memory, named through /proc so that Load can open it by name.
std::string WriteContent(std::string_view content) {
  // Made once per process and used again for every input, so the path stays the same too.
  static int fd = memfd_create("document_fuzz", 0);
  Check(fd >= 0, "memfd_create failed");
  // Drops the previous input's content; otherwise a shorter one would keep the old tail.
  Check(ftruncate(fd, 0) == 0, "ftruncate failed");
  Check(pwrite(fd, content.data(), content.size(), 0) == static_cast<ssize_t>(content.size()),
        "pwrite failed");
  return "/proc/self/fd/" + std::to_string(fd);
}

std::size_t LargeStep() {
  // The environment is read once. By default a large content has at most 250,000 + 65,535 * 2 =
  // 381,070 bytes; a value that does not start with a number counts as 0 and leaves 250,000.
  static const std::size_t step = [] {
    const char* v = std::getenv("DOCUMENT_FUZZ_LARGE_STEP");
    return v ? std::strtoul(v, nullptr, 10) : 2;
  }();
  return step;
}

void Harness::Start(Input& in) {
  std::string content = in.Bytes(in.Word() % (kMaxContent + 1));
  int tab = in.Byte() % 9;
  std::uint8_t flags = in.Byte();
  // 0x3c includes bit 2, so the large case has to be tested before the plain repeat below.
  m_large = (flags & 0x3c) == 0x3c;
  if (m_large)
    content = Repeated(content, kLargeContent + in.Word() * LargeStep());
  else if ((flags & 4) != 0)
    content = Repeated(content, in.Word() % (kMaxContent + 1));
  // The content bytes have been read but are not used; document and model both start empty.
  if ((flags & 1) != 0) {
    m_doc.SetTabSize(tab);
    return;
  }
  std::string path = WriteContent(content);
  bool loaded = m_doc.Load(path, tab, (flags & 2) != 0);
  Check(loaded == !content.empty(),
        "Load of a non-empty file failed, or of an empty one succeeded");
  Check(m_doc.GetTabSize() == tab, "Load did not take the tab size");
  if (!loaded) {
    Check(m_doc.GetFileName().empty(), "a failed Load left a file name");
    return;
  }
  Check(m_doc.GetFileName() == path, "Load did not keep the file name");
  Check(m_doc.GetFileLength() == static_cast<std::int64_t>(content.size()), "wrong file length");
  // The same test on the raw bytes and on their text-mode form, whose first 999 bytes can differ.
  // Where the two agree the document must agree with them; where they differ either verdict is
  // accepted.
  bool rawSniff = HasBinaryByte(std::string_view(content).substr(0, kTextModeSniff));
  bool textSniff = HasBinaryByte(std::string_view(TextMode(content)).substr(0, kTextModeSniff));
  Check(m_doc.IsText() ? !(rawSniff && textSniff) : (rawSniff || textSniff),
        "text or binary misjudged");
  // Built from the document's own verdict, so a case that may go either way is compared with the
  // lines that fit it.
  m_model = m_doc.IsText() ? ExpectedText(content, tab) : ExpectedBinary(content);
  // Left out for tab size 0. The cast matters: where char is signed, bytes from 0x80 up would be
  // negative and fail the test.
  if (m_doc.IsText() && tab >= 1)
    for (POSITION p : Walk())
      for (char c : m_doc.GetLine(p))
        Check(static_cast<unsigned char>(c) >= 0x20, "a control byte was loaded");
}

// Checks after loading and after every step, so a failure points at the step that caused it. An
// input that has run out ends the loop, as its zeros would go on as deletions.
void Harness::Run(Input& in) {
  Start(in);
  CheckDocument();
  int ops = m_large ? kMaxLargeOps : kMaxOps;
  for (int i = 0; i < ops && !in.Empty(); ++i) {
    Step(in);
    CheckDocument();
  }
}

void Harness::Step(Input& in) {
  int op = in.Byte() % 15;
  // Padding or replacing every line of a large document would only measure memory.
  if (m_large && (op == 6 || op == 8)) return;
  switch (op) {
    case 0:
      return OpDelete(in);
    case 1:
      return OpCopy(in);
    // Changes the clipboard alone; the document sees the block when a later operation 4 pastes it.
    case 2:
      m_clipboard.SetText(in.Block());
      return;
    case 3:
      m_clipboard.Clear();
      return;
    case 4:
      return OpPaste(in);
    case 5:
      return OpReplaceColumns(in);
    case 6:
      return OpSetRecordLength(in);
    case 7:
      return OpDeleteRecords(in);
    case 8:
      return OpReplaceInRecords(in);
    case 9:
      return OpFindRecord(in);
    case 10:
      return OpFindNext(in);
    case 11:
      return OpGetLines(in);
    case 12:
      return OpGetLinePosition(in);
    case 13:
      return OpRemoveLines(in);
    // Operation 14. A new tab size must leave the present lines as they are; the model uses it for
    // later pastes.
    default:
      m_doc.SetTabSize(in.Byte() % 9);
      return;
  }
}

// ---- editing and the clipboard ----

void Harness::OpDelete(Input& in) {
  LineIndex first = in.Index(Count());
  LineIndex last = in.Index(Count());
  bool ok = m_doc.DeleteLines(first, last);
  bool want = first >= 0 && last <= Count();
  Check(ok == want, "DeleteLines result");
  LineIndex end = std::min(last, Count() - 1);
  if (want && first <= end) m_model.erase(m_model.begin() + first, m_model.begin() + end + 1);
}

void Harness::OpCopy(Input& in) {
  LineIndex first = in.Index(Count());
  LineIndex last = in.Index(Count());
  std::optional<std::string> block = m_doc.CopyLines(first, last);
  // Stricter than DeleteLines: last must be a real line, and a reversed range gives no block.
  if (first < 0 || first > last || last >= Count()) {
    Check(!block, "CopyLines gave a block for a range without lines");
    return;
  }
  std::string want;
  // Lines "a" and "b" must give "a", CR LF, "b", CR LF and one NUL, 7 bytes in all.
  for (LineIndex i = first; i <= last; ++i) want += m_model[static_cast<std::size_t>(i)] + "\r\n";
  want.push_back('\0');
  Check(block && *block == want, "CopyLines block differs");
  if (in.Flag()) m_clipboard.SetText(*block);
}

void Harness::OpPaste(Input& in) {
  LineIndex after = in.Index(Count());
  // Read before the paste, so the expected result and the model work from the block the document
  // was offered.
  std::optional<std::string> block = m_clipboard.GetText();
  bool ok = m_doc.PasteLines(after);
  Check(ok == block.has_value(), "PasteLines result");
  if (!block) return;
  Lines lines = PastedLines(*block, m_doc.GetTabSize());
  // An index outside the document appends: with 5 lines, after = 1 inserts at 2, while -2 or 7
  // inserts at 5.
  LineIndex at = after >= 0 && after < Count() ? after + 1 : Count();
  m_model.insert(m_model.begin() + at, lines.begin(), lines.end());
}

void Harness::OpReplaceColumns(Input& in) {
  LineIndex line = in.Index(Count());
  int start = std::max(1, in.Column());
  int end = in.Column();
  std::string with = in.Text();
  // The line is named by index alone or with its position as well; both ways must give the same
  // result.
  POSITION pos = in.Flag() ? m_doc.GetLinePosition(line) : POSITION{};
  bool ok = m_doc.ReplaceColumns(with, line, start, end, pos);
  if (line < 0 || line >= Count()) return Check(!ok, "ReplaceColumns outside the document");
  std::string& target = m_model[static_cast<std::size_t>(line)];
  std::optional<std::string> want = Replaced(target, with, start, end);
  if (!want) return Check(!ok, "ReplaceColumns on a short line");
  // What becomes of a line that would outgrow the limit is left to the document, success or not.
  // CheckDocument still holds it to kMaxLineBytes.
  if (want->size() > kMaxLineBytes) return Adopt({static_cast<std::size_t>(line)});
  Check(ok, "ReplaceColumns failed");
  target = *want;
}

// ---- record operations ----

void Harness::OpSetRecordLength(Input& in) {
  int n = in.Flag() ? static_cast<int>(in.Word() % 4097) : in.Byte() % 100;
  if (in.Byte() == 0xff) n = -n;  // outside the dialog's range: must not break anything
  bool ok = m_doc.SetRecordLength(n);
  // Comes before the range test, because a binary or empty document must refuse whatever the
  // length is.
  if (!m_doc.IsText() || m_model.empty()) return Check(!ok, "SetRecordLength refused nothing");
  if (n < 0 || static_cast<std::size_t>(n) > kMaxLineBytes) return Resync();
  Check(ok, "SetRecordLength failed");
  // Cuts or pads with blanks: "abc" becomes "ab" at length 2 and "abc" with two blanks at 5.
  // Length 0 empties the lines but keeps them.
  for (std::string& line : m_model) line.resize(static_cast<std::size_t>(n), ' ');
}

// Relies on MatchAtColumn instead of a second matcher, so the record checks cover which lines are
// acted on, not the matching rule itself.
struct RecordTest {
  MatchOptions match;
  int column;
  bool Matches(std::string_view line) const { return MatchAtColumn(line, match, column); }
};

RecordTest ReadRecordTest(Input& in) {
  std::uint8_t b = in.Byte();
  std::string text = in.Text();
  // Braces evaluate from left to right, so the column is read after the flags and the text.
  return {{std::move(text), (b & 1) != 0, (b & 2) != 0}, in.Column()};
}

void Harness::OpDeleteRecords(Input& in) {
  RecordTest t = ReadRecordTest(in);
  bool deleteMatches = in.Flag();
  bool ok = m_doc.DeleteRecords({t.match, t.column, deleteMatches});
  // Succeeds on any document with lines, even when no record is deleted.
  Check(ok == !m_model.empty(), "DeleteRecords result");
  // With deleteMatches false the lines that do not match go: of "ab" and "cd", a test that fits
  // "ab" then leaves "ab".
  std::erase_if(m_model, [&](const std::string& line) { return t.Matches(line) == deleteMatches; });
}

void Harness::OpReplaceInRecords(Input& in) {
  RecordTest t = ReadRecordTest(in);
  std::string with = in.Text();
  int start = in.Column();
  int end = in.Column();
  bool ok = m_doc.ReplaceInRecords({start, end, t.match, with, t.column});
  // Start column 0 is let through to the document here, unlike in OpReplaceColumns, to see it
  // refused.
  bool want = !m_model.empty() && start != 0;
  Check(ok == want, "ReplaceInRecords result");
  if (!want) return;
  std::vector<std::size_t> outgrown;
  for (std::size_t i = 0; i < m_model.size(); ++i) {
    // An empty search text selects every line, without asking the matcher.
    if (!t.match.text.empty() && !t.Matches(m_model[i])) continue;
    std::optional<std::string> r = Replaced(m_model[i], with, start, end);
    // The model holds the overlong line for a moment; Adopt then replaces all such lines in one
    // walk.
    if (r && r->size() > kMaxLineBytes) outgrown.push_back(i);
    if (r) m_model[i] = *r;
  }
  Adopt(outgrown);
}

// FindRecord from a line on, removing what it finds when asked, the way a
// caller of the record operations does.
void Harness::OpFindRecord(Input& in) {
  RecordTest t = ReadRecordTest(in);
  LineIndex from = in.Index(Count());
  bool wanted = in.Flag();
  bool remove = in.Flag();
  // Taken once, before any removal. The model is not shortened until the loop ends, so i means the
  // same line in both.
  std::vector<POSITION> walk = Walk();
  POSITION pos = from >= 0 && from < Count() ? walk[static_cast<std::size_t>(from)] : POSITION{};
  std::size_t i = pos ? static_cast<std::size_t>(from) : walk.size();
  std::vector<std::size_t> removed;
  for (;;) {
    POSITION r = m_doc.FindRecord(t.match, &pos, t.column, wanted);
    while (i < walk.size() && t.Matches(m_model[i]) != wanted) ++i;
    Check(r == (i < walk.size() ? walk[i] : POSITION{}), "FindRecord found another line");
    // pos must be left on the line after the hit, or null when the hit was the last line or there
    // was none.
    Check(pos == (i + 1 < walk.size() ? walk[i + 1] : POSITION{}), "FindRecord left pos elsewhere");
    if (!r || !remove) break;
    // Removing through r must move it to the following line, which is where FindRecord has already
    // put pos.
    Check(m_doc.RemoveLine(&r) && r == pos, "RemoveLine did not move to the next line");
    removed.push_back(i++);
  }
  for (auto k = removed.rbegin(); k != removed.rend(); ++k)
    m_model.erase(m_model.begin() + static_cast<std::ptrdiff_t>(*k));
  if (!removed.empty()) Settle();
}

void Harness::OpRemoveLines(Input& in) {
  LineIndex from = in.Index(Count());
  int n = in.Byte() % 8;
  POSITION none;
  Check(!m_doc.RemoveLine(&none), "RemoveLine of no line succeeded");
  POSITION pos = m_doc.GetLinePosition(from);
  int removed = 0;
  for (; removed < n && pos; ++removed) {
    // Fetched before the removal, as the line's own links cannot be followed afterwards.
    POSITION next = m_doc.Lines().Next(pos);
    Check(m_doc.RemoveLine(&pos) && pos == next, "RemoveLine did not move to the next line");
  }
  // from may lie outside the document in this case, and the erase below needs a real line.
  if (removed == 0) return;
  m_model.erase(m_model.begin() + from, m_model.begin() + from + removed);
  Settle();
}

// ---- look-ups ----

bool IsLiteral(std::string_view text) {
  // The length 3 makes the NUL one of the characters looked for. Texts with any of them are left
  // out of the substring check.
  return text.find_first_of(std::string_view("[\\\0", 3)) == std::string_view::npos;
}

// A literal, case-sensitive find is a plain substring search from start on.
void CheckLiteralHit(const Lines& lines, LineIndex start, LineIndex line, int column,
                     std::string_view text) {
  auto at = [&](LineIndex i) -> const std::string& { return lines[static_cast<std::size_t>(i)]; };
  for (LineIndex i = start; i <= line; ++i)
    if (at(i).find('\0') != std::string::npos) return;  // a C string would stop there
  for (LineIndex i = start; i < line; ++i)
    Check(at(i).find(text) == std::string::npos, "FindNext skipped a hit");
  // find gives the leftmost place, so a later occurrence in the same line is a failure too.
  Check(at(line).find(text) == static_cast<std::size_t>(column),
        "FindNext reported another column");
}

void Harness::OpFindNext(Input& in) {
  std::string text = in.Text();
  std::uint8_t b = in.Byte();
  bool matchCase = (b & 1) != 0;
  bool wholeWord = (b & 2) != 0;
  // A binary document counts as joined even when FindNext is called, which keeps the line-by-line
  // literal check from being applied to it.
  bool joined = (b & 4) != 0 || !m_doc.IsText();
  LineIndex start = in.Index(Count());
  LineIndex line = start;
  // A value no search would give, so that a search from outside the document can be seen to leave
  // column alone.
  int column = -12345;
  bool found = (b & 4) != 0 ? m_doc.FindNextJoined({text, matchCase, wholeWord}, &line, &column)
                            : m_doc.FindNext({text, matchCase, wholeWord}, &line, &column);
  if (start < 0 || start >= Count())
    return Check(!found && line == start && column == -12345, "FindNext outside the document");
  if (!found) return Check(line == Count() - 1, "a missed FindNext names another line");
  Check(line >= start && line < Count(), "FindNext found a line outside the search");
  Check(column >= 0, "FindNext gave a negative column");
  // Equal to the length is allowed: the hit may lie at the very end of the line.
  Check(static_cast<std::size_t>(column) <= m_model[static_cast<std::size_t>(line)].size(),
        "FindNext column outside its line");
  if (!joined && matchCase && !wholeWord && IsLiteral(text))
    CheckLiteralHit(m_model, start, line, column, text);
}

void Harness::OpGetLines(Input& in) {
  LineIndex first = in.Index(Count());
  int n = static_cast<int>(in.Index(Count())) - 1;
  // Filled beforehand to show that GetLines replaces what was there, even when it fails.
  std::vector<std::string> out{"stale"};
  bool ok = m_doc.GetLines(first, n, out);
  LineIndex last = Count() - 1;
  LineIndex count = n;
  if (first > last) first = last;
  if (first + count > last) count = Count() - first - 1;
  if (first < 0) first = 0;
  if (Count() == 0) return Check(!ok && out.empty(), "GetLines on an empty document");
  Check(ok, "GetLines failed");
  // A negative count gives no lines, though the call must still succeed. The min covers a first
  // line raised to 0 after the cut: -2 with n 10 would ask for 11 of 10 lines.
  LineIndex take = count < 0 ? 0 : std::min(count + 1, Count() - first);
  Lines want(m_model.begin() + first, m_model.begin() + first + take);
  Check(out == want, "GetLines gave other lines");
}

void Harness::OpGetLinePosition(Input& in) {
  std::vector<POSITION> walk = Walk();
  // One to four look-ups with no edit between them, so each must be right wherever the one before
  // it went.
  for (int k = in.Byte() % 4; k >= 0; --k) {
    LineIndex i = in.Index(Count());
    POSITION want = i >= 0 && i < Count() ? walk[static_cast<std::size_t>(i)] : POSITION{};
    Check(m_doc.GetLinePosition(i) == want, "GetLinePosition differs from a walk from the head");
  }
}

}  // namespace
}  // namespace pellora

// A new document and model for each input, so a crash does not depend on the inputs before it; the
// memory file is shared, but WriteContent empties it first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pellora::Input in(data, size);
  pellora::Harness harness;
  harness.Run(in);
  return 0;
}
