#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "match/finder.h"
#include "match/fold_pattern.h"
#include "match/match.h"
#include "match/match_options.h"

namespace pellora {

// The viewer's hit test of the literal text on a line as it stands (no
// control read as a blank): letters folded unless case matters, byte by
// byte or, for a text that asks for it (FoldsByUnicode), by Unicode simple
// case folding. Prepared once per find; immutable.
class LineHitTest {
 public:
  explicit LineHitTest(const MatchOptions& match);

  // Where the text's prefix first occurs in line when the line is a hit
  // (HitTest's answer), else npos; *end, when given, where that occurrence
  // ends. folded is room for a folded copy of the line.
  std::size_t Test(std::string_view line, std::string& folded, std::size_t* end = nullptr) const;
  // Where the first blank-separated token that equals the prefix begins,
  // or npos.
  std::size_t WordAt(std::string_view line, std::string& folded) const;
  // The prefix's first occurrence in raw bytes at or after from, which may
  // run over the end of a line: where it begins, or npos, and *end.
  std::size_t FindPrefix(const char* hay, std::size_t n, std::size_t from, std::size_t* end) const;
  bool PrefixEmpty() const { return m_pattern.prefix.empty(); }
  bool FoldsByUnicode() const { return m_fold != nullptr; }

 private:
  void Fold(std::string_view line, std::string& folded) const;
  std::size_t TestFolding(std::string_view line, std::size_t* end) const;

  bool m_wholeWord;
  Pattern m_pattern;
  ByteMap m_map;
  Finder m_finder;
  std::shared_ptr<const FoldPattern> m_fold;
};

}  // namespace pellora
