/*
 * Writes the benchmarks' input files: source-like text drawn from a seed, numbered lines, and
 * copies or files with lines added. For the source text, Rng drives LineMaker, whose lines fill a
 * pool that is then copied out in runs through BufferedOut. The same seed and size give the same
 * bytes. The counts handed back describe a complete file only when the writer returned true.
 */
#include "source_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "line_reader.h"
#include "platform/file_io.h"

namespace pellora::bench {
namespace {

// Each word must be non-empty and in lower-case ASCII, because the code below makes capitals by
// shifting letters from 'a' to 'A'.
constexpr std::string_view kWords[] = {
    "count", "buffer", "node",  "index",  "line",   "size",  "offset", "pos",   "len",
    "table", "entry",  "value", "result", "name",   "path",  "file",   "list",  "head",
    "tail",  "next",   "prev",  "data",   "key",    "flag",  "state",  "width", "height",
    "total", "begin",  "end",   "first",  "last",   "start", "limit",  "chunk", "block",
    "text",  "word",   "match", "column", "row",    "page",  "item",   "owner", "parent",
    "child", "left",   "right", "source", "target", "input", "output", "mode",  "mask",
    "level", "depth",  "range", "span",   "cursor", "meter", "point",  "hint",  "print"};
constexpr std::string_view kVerbs[] = {"Get",   "Set",  "Find",   "Load",  "Read",
                                       "Write", "Make", "Update", "Check", "Reset"};
// "int" is listed twice and so comes up in 2 of 12 draws; "==" among the comparisons is doubled in
// the same way.
constexpr std::string_view kTypes[] = {"int",     "long",   "unsigned int", "size_t",
                                       "char*",   "bool",   "auto",         "const char*",
                                       "int64_t", "double", "int",          "uint8_t"};
constexpr std::string_view kOps[] = {"+", "-", "*", "/", "%", "&", "|", "<<", ">>"};
constexpr std::string_view kCmps[] = {"==", "!=", "<", "<=", ">", ">=", "=="};
constexpr std::string_view kFiller[] = {"the",  "a",    "of",   "to",    "is",    "when", "not",
                                        "so",   "this", "we",   "keep",  "only",  "for",  "if",
                                        "must", "one",  "each", "never", "again", "here"};

template <class T, std::size_t N>
constexpr std::size_t Count(const T (&)[N]) {
  return N;
}

// splitmix64: fast and good enough to vary the text.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_s(seed) {}
  std::uint64_t Next() {
    // The state only moves on by a fixed odd step and wraps at 64 bits; the mixing below works on
    // a copy. Any seed will do, 0 included.
    std::uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must not be 0. The remainder favours low values very slightly, which does not matter for
  // filler text.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  template <std::size_t N>
  std::string_view Pick(const std::string_view (&list)[N]) {
    return list[Below(N)];
  }

 private:
  std::uint64_t m_s;
};

// Keeps a reference to the generator, which must outlive it. Make clears the string and the
// helpers only append, so they can be chained in any order. Each draw advances the shared
// generator: adding or reordering one changes all text that follows for a given seed.
class LineMaker {
 public:
  explicit LineMaker(Rng& rng) : m_rng(rng) {}

  // One line without its line feed; true when it is indented with tabs.
  bool Make(std::string& s) {
    s.clear();
    // One draw from 0 to 99 settles the kind of line: 4 in 100 are blank, 4 are preprocessor
    // lines, and the rest pass the same number on to Statement.
    std::size_t kind = m_rng.Below(100);
    if (kind < 4) return false;  // blank line
    if (kind < 8) {
      Preprocessor(s);
      return false;
    }
    bool tabs = Indent(s);
    Statement(s, kind);
    return tabs;
  }

 private:
  bool Indent(std::string& s) {
    std::size_t depth = m_rng.Below(5);
    bool tabs = m_rng.Below(10) < 6;
    if (tabs)
      s.append(depth, '\t');
    else
      s.append(depth * 4, ' ');
    // Depth 0 writes no tab, so it does not count as tab-indented even when tabs were drawn. Depth
    // 3 gives three tabs or 12 spaces.
    return tabs && depth > 0;
  }

  void Preprocessor(std::string& s) {
    if (m_rng.Below(2)) {
      s += "#include <";
      s += m_rng.Pick(kWords);
      s += ".h>";
    } else {
      s += "#define ";
      for (char c : m_rng.Pick(kWords)) s += static_cast<char>(c - 'a' + 'A');
      s += ' ';
      Number(s);
    }
  }

  void Statement(std::string& s, std::size_t kind) {
    // kind arrives as 8 to 99, so each share is the distance between bounds: 14 in 100 for this
    // declaration, 10 for the next branch and 15 for the comments at the end. Braces are not
    // balanced across lines.
    if (kind < 22) {
      s += m_rng.Pick(kTypes), s += ' ', Ident(s), s += " = ", Expr(s), s += ';';
    } else if (kind < 32) {
      // Every entry of kOps also forms an assignment when "=" follows, such as "<<=".
      Ident(s), s += ' ', s += m_rng.Pick(kOps), s += "= ", Expr(s), s += ';';
    } else if (kind < 42) {
      s += "if (", Ident(s), s += ' ', s += m_rng.Pick(kCmps), s += ' ', Expr(s), s += ") {";
    } else if (kind < 46) {
      s += "} else {";
    } else if (kind < 50) {
      s += "while (", Ident(s), s += " != ", Ident(s), s += ") {";
    } else if (kind < 55) {
      s += "for (int i = 0; i < ", Ident(s), s += "; ++i) {";
    } else if (kind < 63) {
      s += m_rng.Below(3) ? "}" : "};";
    } else if (kind < 77) {
      Call(s), s += ';';
    } else if (kind < 85) {
      s += "return ", Expr(s), s += ';';
    } else {
      Comment(s);
    }
  }

  void Ident(std::string& s) {
    s += m_rng.Pick(kWords);
    // Draws 3 and 4 leave the word plain. The others turn "node" into forms like "node_size",
    // "node7" or "nodeSize".
    switch (m_rng.Below(5)) {
      case 0:
        s += '_', s += m_rng.Pick(kWords);
        break;
      case 1:
        s += static_cast<char>('0' + m_rng.Below(10));
        break;
      case 2: {
        std::string_view w = m_rng.Pick(kWords);
        s += static_cast<char>(w[0] - 'a' + 'A');
        s += w.substr(1);
        break;
      }
      default:
        break;
    }
  }

  // The inner draw picks the bound: half the numbers are below 10, the others below 4096.
  void Number(std::string& s) { s += std::to_string(m_rng.Below(m_rng.Below(2) ? 10 : 4096)); }

  void Call(std::string& s) {
    s += m_rng.Pick(kVerbs);
    std::string_view w = m_rng.Pick(kWords);
    s += static_cast<char>(w[0] - 'a' + 'A');
    s += w.substr(1);
    s += '(';
    std::size_t args = m_rng.Below(3);
    for (std::size_t i = 0; i < args; ++i) {
      if (i) s += ", ";
      Ident(s);
    }
    s += ')';
  }

  void Expr(std::string& s) {
    switch (m_rng.Below(6)) {
      case 0:
        Number(s);
        break;
      case 1:
        Ident(s), s += ' ', s += m_rng.Pick(kOps), s += ' ', Number(s);
        break;
      case 2:
        Ident(s), s += ' ', s += m_rng.Pick(kOps), s += ' ', Ident(s);
        break;
      case 3:
        Call(s);
        break;
      case 4:
        Ident(s), s += '[', Ident(s), s += ']';
        break;
      default:
        Ident(s), s += "->", Ident(s);
        break;
    }
  }

  void Comment(std::string& s) {
    s += "// ";
    // Gives 4 to 9 words, about two thirds of them from kFiller.
    std::size_t words = 4 + m_rng.Below(6);
    for (std::size_t i = 0; i < words; ++i) {
      if (i) s += ' ';
      s += m_rng.Below(3) ? m_rng.Pick(kFiller) : m_rng.Pick(kWords);
    }
  }

  Rng& m_rng;
};

// Lines collected in a large buffer and written in big pieces.
class BufferedOut {
 public:
  explicit BufferedOut(const std::string& path)
      : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    // The spare 8192 bytes take the piece that crosses kBuffer, so the buffer need not grow before
    // it is flushed.
    m_buffer.reserve(kBuffer + 8192);
  }
  bool IsOpen() const { return static_cast<bool>(m_fd); }
  void Append(std::string_view s) {
    m_buffer += s;
    if (m_buffer.size() >= kBuffer) Flush();
  }
  // Must be called to finish the file: the last piece is still in memory until then, and errors
  // from earlier writes are reported only here.
  bool Close() {
    Flush();
    bool ok = m_ok && ::close(m_fd.Release()) == 0;
    return ok;
  }

 private:
  static constexpr std::size_t kBuffer = 8u << 20;
  void Flush() {
    // A failure sticks: later pieces are dropped instead of leaving a hole in the file, and the
    // buffer is still emptied so it cannot pile up.
    m_ok = m_ok && WriteFull(m_fd.Get(), m_buffer.data(), m_buffer.size());
    m_buffer.clear();
  }
  UniqueFd m_fd;
  std::string m_buffer;
  bool m_ok = true;
};

}  // namespace

bool WriteSourceFile(const std::string& path, std::uint64_t bytes, std::uint64_t seed,
                     DataStats* stats) {
  // A large pool of distinct lines, then the file drawn from it in short runs
  // starting at random: varied text at nearly the speed of a copy.
  constexpr std::size_t kPool = 1u << 20;
  constexpr std::size_t kRun = 8;
  Rng rng(seed);
  LineMaker maker(rng);
  std::string pool, line;
  // 32 bits suffice while the pool stays below 4 GiB, which is 4096 bytes a line on average; the
  // made lines are far shorter. The extra entry marks the end of the last line.
  std::vector<std::uint32_t> start(kPool + 1);   // where line i begins in the pool
  std::vector<std::uint32_t> tabbed(kPool + 1);  // tab-indented lines before line i
  for (std::size_t i = 0; i < kPool; ++i) {
    tabbed[i + 1] = tabbed[i] + maker.Make(line);
    pool += line;
    pool += '\n';
    start[i + 1] = static_cast<std::uint32_t>(pool.size());
  }
  BufferedOut out(path);
  if (!out.IsOpen()) return false;
  *stats = {};
  // Whole runs are written, so the file can exceed the wanted size by less than one run. A size of
  // 0 leaves an empty file.
  while (stats->bytes < bytes) {
    // Keeps i + kRun inside both tables.
    std::size_t i = rng.Below(kPool - kRun);
    std::size_t n = start[i + kRun] - start[i];
    out.Append(std::string_view(pool).substr(start[i], n));
    stats->bytes += n;
    stats->lines += kRun;
    // The running totals spare a look at the lines: 100 before the run and 105 after it mean 5
    // tab-indented lines.
    stats->tabLines += tabbed[i + kRun] - tabbed[i];
  }
  return out.Close();
}

std::string NumberedPrefix(std::int64_t i) {
  char buf[32];
  // 42 becomes "L0000042 ". Numbers of more than seven digits make the prefix longer rather than
  // being cut.
  std::snprintf(buf, sizeof buf, "L%07lld ", static_cast<long long>(i));
  return buf;
}

bool WriteNumberedFile(const std::string& path, std::int64_t lines, DataStats* stats) {
  static constexpr std::string_view kTails[] = {"", "x", "ab", "end", "go on", "a = b;"};
  BufferedOut out(path);
  if (!out.IsOpen()) return false;
  *stats = {};
  for (std::int64_t i = 0; i < lines; ++i) {
    std::string line = NumberedPrefix(i);
    line += kTails[static_cast<std::size_t>(i) % Count(kTails)];
    line += '\n';
    out.Append(line);
    stats->bytes += line.size();
    ++stats->lines;
  }
  return out.Close();
}

bool AppendLine(const std::string& path, std::string_view line) {
  // Without O_CREAT a missing file is a failure, not a new file. The text lands right behind the
  // last byte, so the file should end in a line feed.
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!fd) return false;
  std::string text(line);
  text += '\n';
  return WriteFull(fd.Get(), text.data(), text.size()) && ::close(fd.Release()) == 0;
}

bool WriteMarkedCopy(const std::string& in, const std::string& out, std::string_view marker,
                     std::int64_t every, std::int64_t twiceEvery, MarkedStats* stats) {
  LineReader reader(in);
  BufferedOut writer(out);
  if (!reader.IsOpen() || !writer.IsOpen()) return false;
  *stats = {};
  std::string mark(1, ' ');
  mark.append(marker);
  for (std::string_view line; reader.Next(&line); ++stats->lines) {
    writer.Append(line);
    if ((stats->lines + 1) % every == 0) {
      writer.Append(mark);
      // The first marked line never gets a second marker, even with twiceEvery 1. marked counts
      // lines, so the markers written number marked plus twice.
      if (stats->marked > 0 && (stats->marked + 1) % twiceEvery == 0) {
        writer.Append(mark);
        ++stats->twice;
      }
      ++stats->marked;
    }
    writer.Append("\n");
  }
  // After a read error the output is left unfinished and the result is false.
  return !reader.Failed() && writer.Close();
}

}  // namespace pellora::bench
