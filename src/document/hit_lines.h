#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// A line of a file where a hit of the search begins.
struct HitLine {
  std::int64_t number = 0;  // 1-based, as editors count: a line feed ends a line
  std::string text;         // the line's bytes, without its line end
};

// The first maxLines lines where hits of the multi-file search begin, looked
// for in the first maxBytes of the file only; the same hits the search
// counts, so a hit across a line end belongs to the line it begins in.
// Nothing when the file cannot be opened or read, or is no ordinary file.
std::vector<HitLine> ReadHitLines(const std::string& path, std::string_view text, bool matchCase,
                                  bool wholeWord, std::size_t maxLines, std::size_t maxBytes);

}  // namespace pellora
