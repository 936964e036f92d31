#include "document/hit_lines.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/scanner.h"
#include "platform/file_io.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The line of bytes around at: from just behind the line feed before it to
// its line end, a CR before the line feed not counted.
std::string_view LineAround(std::string_view bytes, std::size_t at, std::size_t* next) {
  const std::size_t lf = bytes.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t begin = at == 0 || lf == npos ? 0 : lf + 1;
  std::size_t end = bytes.find('\n', at);
  *next = end == npos ? bytes.size() : end + 1;
  if (end == npos) end = bytes.size();
  if (end > begin && bytes[end - 1] == '\r' && end < bytes.size()) --end;
  return bytes.substr(begin, end - begin);
}

}  // namespace

std::vector<HitLine> ReadHitLines(const std::string& path, std::string_view text, bool matchCase,
                                  bool wholeWord, std::size_t maxLines, std::size_t maxBytes) {
  std::int64_t length = 0;
  UniqueFd fd = OpenRegularFile(path, &length);
  if (!fd || maxLines == 0) return {};
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(
      std::max<std::int64_t>(length, 0), static_cast<std::int64_t>(maxBytes)));
  std::string bytes(want, '\0');
  const std::int64_t got = ReadFull(fd.Get(), bytes.data(), want);
  if (got < 0) return {};
  bytes.resize(static_cast<std::size_t>(got));
  const bool atEnd = static_cast<std::int64_t>(bytes.size()) >= length;

  const FileScanner scanner(text, matchCase);
  std::vector<HitLine> lines;
  std::int64_t number = 1;
  std::size_t counted = 0;  // line feeds before here are in number
  for (std::size_t from = 0; lines.size() < maxLines;) {
    const std::size_t hit = scanner.FindHit(bytes.data(), bytes.size(), from, wholeWord, atEnd);
    if (hit == npos) break;
    number += std::count(bytes.begin() + static_cast<std::ptrdiff_t>(counted),
                         bytes.begin() + static_cast<std::ptrdiff_t>(hit), '\n');
    counted = hit;
    const std::string_view line = LineAround(bytes, hit, &from);
    lines.push_back({number, std::string(line)});
  }
  return lines;
}

}  // namespace pellora
