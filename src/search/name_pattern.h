#pragma once

#include <string>
#include <string_view>

namespace pellora {

// The listing pattern "*" + an extension item, which both the walk and the
// directory list follow. "*.*" fits every name, with an extension or
// without; the item "." alone fits the names with no dot after their first
// byte; any other pattern must fit the whole name as a glob ('*' any run,
// '?' one byte) with letters compared without case.
class NamePattern {
 public:
  explicit NamePattern(std::string_view item);

  bool Matches(std::string_view name) const;

 private:
  enum class Kind { kEvery, kNoExtension, kSuffix, kGlob };
  Kind m_kind;
  std::string m_text;  // lower-case: the suffix, or the whole glob
};

// Whether glob ('*' any run, '?' one byte) fits the whole name; with
// foldCase, A-Z in the name count as a-z and the glob must be lower-case.
bool GlobFits(std::string_view glob, std::string_view name, bool foldCase);

// Names beginning with a dot are hidden: never listed, searched or entered.
inline bool IsHiddenName(std::string_view name) {
  return !name.empty() && name[0] == '.';
}

}  // namespace pellora
