#pragma once

#include <cstdint>
#include <string>

namespace pellora::bench {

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

// `lines` short lines, line i beginning with NumberedPrefix(i).
bool WriteNumberedFile(const std::string& path, std::int64_t lines, DataStats* stats);
std::string NumberedPrefix(std::int64_t i);

}  // namespace pellora::bench
