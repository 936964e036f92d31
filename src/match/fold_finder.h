#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "match/finder.h"

namespace pellora {

// Finds a text in raw bytes under Unicode simple case folding, where a
// match may span more or fewer bytes than the text (K, U+212A, is three
// bytes; k one). A vectorised filter runs the byte Finder over the longest
// run of the text's letters whose case forms all have one length, with the
// forms' bytes at each place read as one; each candidate then gets the
// exact check. Built once, then immutable and shareable.
class FoldFinder {
 public:
  // text is valid UTF-8. blankControls: the file scan's reading, every byte
  // below 0x20 a blank, so a text's control character never matches.
  FoldFinder(std::string_view text, bool blankControls);

  // The first i >= from where a match begins that lies wholly in
  // hay[0..n), or npos; *end, when given, is where that match ends.
  std::size_t Find(const char* hay, std::size_t n, std::size_t from,
                   std::size_t* end = nullptr) const;
  // The most bytes a match can span.
  std::size_t MaxBytes() const { return m_maxBytes; }
  bool Never() const { return m_never; }
  // The text folded, as UTF-8.
  const std::string& Text() const { return m_text; }

 private:
  void Anchor(std::string_view text);

  std::string m_text;
  bool m_blank;
  bool m_never = false;
  std::size_t m_maxBytes = 0;
  // The bytes the letters in front of the filter's run can span.
  std::size_t m_minBefore = 0;
  std::size_t m_maxBefore = 0;
  std::optional<Finder> m_filter;
};

}  // namespace pellora
