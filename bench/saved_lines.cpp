/*
 * Reads both files in step, one line from each per round, and runs the reference line through the
 * tab expansion before comparing. The first pair that differs, or the first file to end early,
 * ends the work with a message.
 */
#include "saved_lines.h"

#include <string_view>

#include "document/file_buf.h"
#include "line_reader.h"

namespace pellora::bench {
namespace {

std::string Quoted(std::string_view line) {
  constexpr std::size_t kShown = 60;
  std::string quoted(1, '\'');
  quoted.append(line.substr(0, kShown));
  quoted.append(line.size() > kShown ? "...'" : "'");
  return quoted;
}

}  // namespace

std::string CompareSavedLines(const std::string& saved, const std::string& reference, int tabSize,
                              bool loadedBlank) {
  LineReader got(saved), want(reference);
  if (!got.IsOpen() || !want.IsOpen()) return "a file to compare could not be opened";
  std::string raw, loaded;
  std::string_view a, b;
  for (long long n = 1;; ++n) {
    bool hasA = got.Next(&a), hasB = want.Next(&b);
    // Comes before the end tests, so that a failed read is not taken for the end of a file.
    if (got.Failed() || want.Failed()) return "a file to compare could not be read";
    if (!hasA && !hasB) return {};
    if (hasA != hasB) return "line " + std::to_string(n) + ": one file ends before the other";
    // With loadedBlank the feed must be back on before the expansion.
    raw.assign(b);
    if (loadedBlank) raw += '\n';
    CFileBuf::ExpandTabs(raw, loaded, tabSize);
    if (a != loaded)
      return "line " + std::to_string(n) + ": saved " + Quoted(a) + ", reference " + Quoted(loaded);
  }
}

}  // namespace pellora::bench
