/*
 * Classifies an extension item once, in the constructor, so that Matches runs only the test its
 * kind needs: none, a dot search, a suffix comparison or a glob. Letters compare without case, for
 * ASCII only, with the pattern lowered beforehand and the name folded as it is read.
 */
#include "search/name_pattern.h"

#include "search/split_list.h"

namespace pellora {
namespace {

char Fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Iterative glob with one backtrack point: the last '*' seen.
bool GlobFits(std::string_view glob, std::string_view name, bool foldCase) {
  std::size_t g = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    const char c = foldCase ? Fold(name[n]) : name[n];
    if (g < glob.size() && glob[g] == '*') {
      star = g++;
      resume = n;
    } else if (g < glob.size() && (glob[g] == '?' || glob[g] == c)) {
      ++g;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last star takes one more byte and the rest is tried again: "*ab" on "aab" fails at the
      // second a, then fits from there.
      g = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (g < glob.size() && glob[g] == '*') ++g;
  return g == glob.size();
}

NamePattern::NamePattern(std::string_view item) : m_text(LowerAscii(item)) {
  if (m_text == ".*") {
    m_kind = Kind::kEvery;
  } else if (m_text == ".") {
    m_kind = Kind::kNoExtension;
  } else if (m_text.find_first_of("*?") == std::string::npos) {
    m_kind = Kind::kSuffix;
  } else {
    m_kind = Kind::kGlob;
    m_text.insert(m_text.begin(), '*');
  }
}

bool NamePattern::Matches(std::string_view name) const {
  switch (m_kind) {
    case Kind::kEvery:
      return true;
    case Kind::kNoExtension:
      // The search starts at the second byte, so ".profile" counts as having no extension.
      return name.find('.', 1) == std::string_view::npos;
    case Kind::kSuffix: {
      if (name.size() < m_text.size()) return false;
      std::string_view tail = name.substr(name.size() - m_text.size());
      for (std::size_t i = 0; i < tail.size(); ++i)
        if (Fold(tail[i]) != m_text[i]) return false;
      return true;
    }
    case Kind::kGlob:
      return GlobFits(m_text, name, true);
  }
  return false;
}

}  // namespace pellora
