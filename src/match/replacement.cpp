/*
 * Splits a replacement text into pieces once, then builds the text for each match from them. A
 * piece is a run of m_literals, perhaps empty, followed by a group; the closing piece has no
 * group. Parse resolves names and numbers against the matcher, so Expand works from group indexes
 * alone.
 */
#include "match/replacement.h"

#include <algorithm>
#include <charconv>

namespace pellora {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The group a reference names, or -1 when no group has that name or number.
int GroupOf(std::string_view ref, const Matcher& matcher) {
  if (!ref.empty() && std::all_of(ref.begin(), ref.end(), IsDigit)) {
    int number = -1;
    auto [end, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), number);
    // A number too large for int fails here and counts as an unknown group.
    if (ec != std::errc() || end != ref.data() + ref.size()) return -1;
    return number <= matcher.GroupCount() ? number : -1;
  }
  return matcher.GroupNumber(ref);
}

}  // namespace

Replacement Replacement::Parse(std::string_view text, const Matcher& matcher,
                               std::optional<PatternError>* error) {
  Replacement r;
  auto addPiece = [&r](int group) {
    // A piece starts where the one before it ended: "$1-$2" gives [0, 0) with group 1, [0, 1) with
    // group 2, then [1, 1) with none.
    const std::size_t begin = r.m_pieces.empty() ? 0 : r.m_pieces.back().literalEnd;
    r.m_pieces.push_back({begin, r.m_literals.size(), group});
    r.m_usesGroups = r.m_usesGroups || group >= 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    std::string_view ref;
    std::size_t skip = 0;  // the bytes of the reference behind the dollar sign
    if (c == '$' && next == '$') {
      r.m_literals += '$';
      ++i;
      continue;
    }
    if (c == '$' && IsDigit(next)) {
      ref = text.substr(i + 1, 1);
      skip = 1;
    } else if (c == '$' && next == '{') {
      const std::size_t close = text.find('}', i + 2);
      // "${}" fails this test, so skip stays 0 and its dollar sign is copied as text.
      if (close != std::string_view::npos && close > i + 2) {
        ref = text.substr(i + 2, close - i - 2);
        // For "${12}" at 0, close is 4 and skip is 4; the loop's own step then moves i to 5.
        skip = close - i;
      }
    }
    if (skip == 0) {
      r.m_literals += c;
      continue;
    }
    const int group = GroupOf(ref, matcher);
    if (group < 0) {
      if (error)
        *error = PatternError{"no group " + std::string(ref) + " in the regular expression", i};
      // The pieces read so far are dropped, and expanding this empty result gives an empty string.
      return {};
    }
    addPiece(group);
    i += skip;
  }
  // Holds the text behind the last reference, or the whole text when there is none.
  addPiece(-1);
  return r;
}

std::string DescribeReplacementError(const PatternError& error) {
  return "bad replacement at " + std::to_string(error.offset) + ": " + error.message;
}

void Replacement::Expand(const char* buf, const std::vector<MatchSpan>& groups,
                         std::string* out) const {
  out->clear();
  for (const Piece& piece : m_pieces) {
    out->append(m_literals, piece.literalBegin, piece.literalEnd - piece.literalBegin);
    // The list of spans may be shorter than the group number; such a group adds nothing.
    if (piece.group < 0 || static_cast<std::size_t>(piece.group) >= groups.size()) continue;
    const MatchSpan span = groups[static_cast<std::size_t>(piece.group)];
    if (span.begin != Matcher::npos && span.end >= span.begin)
      out->append(buf + span.begin, span.end - span.begin);
  }
}

}  // namespace pellora
