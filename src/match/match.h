#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "match/match_options.h"

namespace pellora {

// A search text prepared for matching: upper-cased unless case matters, then
// cut at a proximity gap 'ab[n]cd' into prefix and suffix.
struct Pattern {
  std::string prefix;  // P
  std::string suffix;  // S
  bool hasGap = false;
  int gap = 0;  // 1 to 80 when hasGap
};

// Prepares the gap of p in place: "\[" makes the text literal (the first
// backslash goes), '[n]' or '[nn]' with n from 1 to 80 splits it.
void ParseGap(std::string& p, std::string& s, bool* hasGap, int* gap);
Pattern PreparePattern(std::string_view text, bool matchCase);

// The suffix follows an occurrence of the prefix, from the one at hit on,
// within gap bytes; the window may reach the last byte of t.
bool CheckGap(std::string_view t, std::size_t hit, std::string_view p, std::string_view s, int gap);
// Some blank-separated token of t equals p.
bool CheckWholeWord(std::string_view t, std::string_view p);
// Where the first blank-separated token of t that equals p begins, compared
// apart from case unless matchCase (by Unicode folding where p asks for it,
// FoldsByUnicode); npos when there is none.
std::size_t WholeWordAt(std::string_view t, std::string_view p, bool matchCase);

// The hit test on a text already blanked and upper-cased as the caller needs:
// the offset of the first occurrence of the prefix when t is a hit, else npos.
std::size_t HitTest(std::string_view t, const Pattern& p, bool wholeWord);

// The record operations' column test: text (literal) stands at the 1-based
// column of line, or anywhere in it when column <= 0.
bool MatchAtColumn(std::string_view line, const MatchOptions& match, int column);
// How many bytes of line the literal text covers where it stands at the
// 0-based column: its own length, unless Unicode folding matched it there
// with letters of other lengths (U+212A, three bytes, for k).
std::size_t LiteralLengthAt(std::string_view line, std::size_t column, const MatchOptions& match);

// How raw bytes read before they are compared: control bytes blanked (the
// file scan does that, finding in a document does not) and letters folded.
struct ByteMap {
  std::uint8_t map[256];
  static ByteMap Make(bool blankControls, bool foldCase);
  char operator()(char c) const { return static_cast<char>(map[static_cast<std::uint8_t>(c)]); }
};

}  // namespace pellora
