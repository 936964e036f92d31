/*
 * Writes a range of lines through an AtomicFileWriter with the document's line end, keeping the
 * meter and the window going meanwhile. Nothing is final until the commit, whose result is what
 * the caller gets.
 */
#include "document/file_buf.h"
#include "platform/atomic_file.h"

namespace pellora {
namespace {

// Writes one line's bytes, each line feed in it becoming the document's line end.
bool WriteLine(AtomicFileWriter& out, std::string_view line, std::string_view eol) {
  // A one-byte line end needs no conversion. With CR LF, "a\nb" goes out as "a\r\nb\r\n".
  if (eol.size() > 1) {
    for (std::size_t lf = line.find('\n'); lf != std::string_view::npos; lf = line.find('\n')) {
      if (!out.Write(line.substr(0, lf)) || !out.Write(eol)) return false;
      line.remove_prefix(lf + 1);
    }
  }
  return out.Write(line) && out.Write(eol);
}

}  // namespace

WriteResult CFileBuf::SaveLines(const std::string& name, LineIndex first, LineIndex last,
                                bool overwriteReadOnly) {
  if (first < 0) first = 0;
  if (last > m_lines.GetCount()) last = m_lines.GetCount();
  AtomicFileWriter out;
  if (WriteStatus opened = out.Open(name, overwriteReadOnly); opened != WriteStatus::kOk)
    return {opened, {}, out.Error()};
  Meter(5);
  Yield();
  std::string_view eol = m_bCrLf ? "\r\n" : "\n";
  LineIndex shown = 0;
  bool ok = true;
  POSITION p = m_lines.FindIndex(first);
  // last is inclusive; when clamped to the count it lies one past the final index, and p ends the
  // loop.
  for (LineIndex i = first; ok && i <= last && p; ++i) {
    ok = WriteLine(out, m_lines.GetNext(p), eol);
    LineIndex percent = last > first ? (i - first) * 100 / (last - first) : 0;
    if (percent > shown) {
      Meter(static_cast<int>(percent));
      shown += 5;
      Yield();
    }
  }
  WriteResult result = out.Commit();  // a failed line fails it too
  Meter(100);
  Yield();
  Meter(0);
  return result;
}

}  // namespace pellora
