#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellora::bench {

// The seed of every benchmark's source-like file: at one size, the same lines.
inline constexpr std::uint64_t kSourceSeed = 0x5EED2024;

struct DataStats {
  std::uint64_t bytes = 0;
  std::int64_t lines = 0;
  std::int64_t tabLines = 0;  // lines indented with tabs
};

// Source-code-like lines (declarations, conditions, calls, comments, braces,
// some indented with tabs, some with blanks) until at least `bytes` are
// written, the last line ending with a line feed. The same seed writes the
// same file. False when the file cannot be written.
bool WriteSourceFile(const std::string& path, std::uint64_t bytes, std::uint64_t seed,
                     DataStats* stats);

// Appends one line and its line feed to the file.
bool AppendLine(const std::string& path, std::string_view line);

// Copies in to out with " " + marker appended to every `every`-th line (lines
// every - 1, 2 * every - 1, ...), and appended twice to every `twiceEvery`-th of
// those, the first marked line excepted (a pass of Replace All may change its
// first hit line twice).
struct MarkedStats {
  std::int64_t lines = 0;
  std::int64_t marked = 0;
  std::int64_t twice = 0;
};
bool WriteMarkedCopy(const std::string& in, const std::string& out, std::string_view marker,
                     std::int64_t every, std::int64_t twiceEvery, MarkedStats* stats);

// `lines` short lines, line i beginning with NumberedPrefix(i).
bool WriteNumberedFile(const std::string& path, std::int64_t lines, DataStats* stats);
std::string NumberedPrefix(std::int64_t i);

}  // namespace pellora::bench
