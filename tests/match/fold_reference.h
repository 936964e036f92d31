#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/case_fold.h"
#include "match/match.h"
#include "platform/ansi_upper.h"

namespace pellora::test {

// The Unicode literal rule the slow way: both sides decoded into
// characters first, each a code point folded or a byte that is no UTF-8,
// then compared character by character.
struct RefChar {
  std::uint32_t key;  // the folded code point, or kByte plus the byte upper-cased
  std::size_t begin;
  std::size_t end;
};
constexpr std::uint32_t kByte = 0x200000;

inline std::string RefEncode(std::uint32_t c) {
  std::string s;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const int len = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  for (int k = len - 1; k > 0; --k)
    s.insert(s.begin(), static_cast<char>(0x80 | ((c >> (6 * (len - 1 - k))) & 0x3F)));
  s.insert(s.begin(), static_cast<char>((0xF00 >> len) | (c >> (6 * (len - 1)))));
  return s;
}

// A code point is valid where its bytes are its one shortest encoding.
inline std::vector<RefChar> RefDecode(std::string_view s, bool blankControls) {
  std::vector<RefChar> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    const int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    std::uint32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len && i + k < s.size(); ++k)
      c = c << 6 | (static_cast<std::uint8_t>(s[i + k]) & 0x3F);
    const bool valid =
        len > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) && s.substr(i, len) == RefEncode(c);
    if (!valid) {
      out.push_back({kByte + kAnsiUpper[b], i, i + 1});
      ++i;
      continue;
    }
    if (blankControls && c < 0x20) c = 0x20;
    out.push_back({static_cast<std::uint32_t>(FoldCase(c)), i, i + len});
    i += len;
  }
  return out;
}

// Where the text's part occurs at character u of t: the end character, or -1.
inline long RefAt(const std::vector<RefChar>& t, std::size_t u, const std::vector<RefChar>& part) {
  if (u + part.size() > t.size()) return -1;
  for (std::size_t k = 0; k < part.size(); ++k)
    if (t[u + k].key != part[k].key) return -1;
  return static_cast<long>(u + part.size());
}

struct RefHit {
  std::size_t begin = std::string_view::npos;
  std::size_t end = std::string_view::npos;  // of the prefix
  bool operator==(const RefHit&) const = default;
};

// The first hit of text in content. fileScan: controls are blanks and the
// hit is the first qualifying start; otherwise (a line of the viewer) the
// hit is the prefix's first occurrence, when any start qualifies.
inline RefHit RefFirst(std::string_view content, std::string_view text, bool wholeWord,
                       bool fileScan) {
  const Pattern parts = PreparePattern(text, true);
  const auto t = RefDecode(content, fileScan);
  const auto p = RefDecode(parts.prefix, false);
  const auto s = RefDecode(parts.suffix, false);
  auto byteAt = [&](std::size_t u) { return u < t.size() ? t[u].begin : content.size(); };
  auto blank = [&](std::size_t u) { return t[u].key == ' '; };
  auto qualifies = [&](std::size_t u) {
    const std::vector<RefChar>& lead = p.empty() && !wholeWord && fileScan ? s : p;
    const long e = RefAt(t, u, lead);
    if (e < 0) return false;
    const std::size_t end = static_cast<std::size_t>(e);
    if (wholeWord)
      return !p.empty() && parts.prefix.find(' ') == std::string::npos &&
             (u == 0 || blank(u - 1)) && (end == t.size() || blank(end));
    // The scan's gap needs a prefix; the line's applies behind an empty one too.
    if (!parts.hasGap || (fileScan && p.empty())) return true;
    for (std::size_t v = end; v <= t.size() && byteAt(v) <= byteAt(end) + parts.gap; ++v)
      if (RefAt(t, v, s) >= 0) return true;
    return false;
  };
  for (std::size_t u = 0; u <= t.size(); ++u) {
    if (!qualifies(u)) continue;
    if (!fileScan) {
      u = 0;
      while (RefAt(t, u, p) < 0) ++u;
    }
    const bool emptyLead = p.empty() && fileScan && !wholeWord;
    return {byteAt(u), emptyLead ? byteAt(u) : byteAt(static_cast<std::size_t>(RefAt(t, u, p)))};
  }
  return {};
}

}  // namespace pellora::test
