#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/matcher.h"

namespace pellora {

// A replacement text with references to the match's groups, read once for a
// run of replacements:
//   $0 .. $9     the whole match, or one of the first nine groups
//   ${12}        any group by its number
//   ${name}      a named group
//   $$           one dollar sign
// A dollar sign that starts none of these (a "$" at the end, "$x", "${"
// without its brace) stands for itself, as in Perl and rg. A reference to a
// group the pattern does not have is refused before anything is replaced:
// it is a typing slip, and a Replace All would spread it over the document.
class Replacement {
 public:
  // The text read against the groups of matcher; error set when it names a
  // group the matcher does not have.
  static Replacement Parse(std::string_view text, const Matcher& matcher,
                           std::optional<PatternError>* error);

  // Whether it refers to a group at all: when not, no groups need be had.
  bool UsesGroups() const { return m_usesGroups; }
  // The text for one match: groups as Matcher::Groups gives them for the
  // bytes in buf. A group that took no part contributes nothing.
  void Expand(const char* buf, const std::vector<MatchSpan>& groups, std::string* out) const;

 private:
  struct Piece {
    std::size_t literalBegin = 0;  // in m_literals
    std::size_t literalEnd = 0;
    int group = -1;  // -1: the literal alone
  };

  std::string m_literals;
  std::vector<Piece> m_pieces;
  bool m_usesGroups = false;
};

// "bad replacement at 4: no group 7 in the regular expression"
std::string DescribeReplacementError(const PatternError& error);

}  // namespace pellora
