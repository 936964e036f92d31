#pragma once

#include <string>
#include <string_view>

namespace pellora {

// The listing pattern "*" + an extension item. "*.*" fits every name; any
// other pattern must fit the whole name as a glob ('*' any run, '?' one
// byte) with letters compared without case.
class NamePattern {
 public:
  explicit NamePattern(std::string_view item);

  bool Matches(std::string_view name) const;

 private:
  enum class Kind { kEvery, kSuffix, kGlob };
  Kind m_kind;
  std::string m_text;  // lower-case: the suffix, or the whole glob
};

// The name has an extension of at least one byte behind its last dot.
bool HasExtension(std::string_view name);

// Names beginning with a dot are hidden: never listed, searched or entered.
inline bool IsHiddenName(std::string_view name) {
  return !name.empty() && name[0] == '.';
}

}  // namespace pellora
