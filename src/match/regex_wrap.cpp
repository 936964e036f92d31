/*
 * Wraps a pattern in further pattern text so that a match must be a whole word. The wrappers pass
 * the pattern through Closed first, because an open quote would take the added text as literal.
 * Only the PCRE2 form splits off leading settings; the linear form puts a left side before what
 * WordEndForLinear builds.
 */
#include "match/regex_wrap.h"

#include <array>

#include "match/regex_syntax.h"

namespace pellora::regex {
namespace {

// Verbs that act where they stand rather than setting up the whole pattern.
bool IsBacktrackVerb(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kVerbs = {"ACCEPT", "FAIL", "F",   "COMMIT",
                                                             "PRUNE",  "SKIP", "THEN"};
  for (std::string_view verb : kVerbs) {
    if (name == verb) return true;
  }
  return false;
}

// The length of one leading "(*NAME)" or "(*NAME=digits)" setting, or 0.
std::size_t SettingAt(std::string_view rest) {
  if (rest.substr(0, 2) != "(*") return 0;
  std::size_t i = 2;
  while (i < rest.size() && ((rest[i] >= 'A' && rest[i] <= 'Z') || rest[i] == '_')) ++i;
  const std::string_view name = rest.substr(2, i - 2);
  // A backtrack verb ends the run of settings, so it stays inside the wrapping: "(*UTF)(*FAIL)x"
  // has 6 bytes of settings.
  if (name.empty() || IsBacktrackVerb(name)) return 0;
  if (i < rest.size() && rest[i] == '=') {
    ++i;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
  }
  return i < rest.size() && rest[i] == ')' ? i + 1 : 0;
}

}  // namespace

std::size_t LeadingSettings(std::string_view pattern) {
  std::size_t at = 0;
  while (const std::size_t len = SettingAt(pattern.substr(at))) at += len;
  return at;
}

std::string Closed(std::string_view pattern) {
  std::string closed(pattern);
  if (OpensQuote(pattern)) closed += "\\E";
  return closed;
}

std::string WholeWordForPcre2(std::string_view pattern) {
  const std::size_t settings = LeadingSettings(pattern);
  return std::string(pattern.substr(0, settings)) +
         "(?<!\\w)(?:" + Closed(pattern.substr(settings)) + ")(?!\\w)";
}

std::string WordEndForLinear(std::string_view pattern) {
  // This group is number 1, so the pattern's own groups move up by one.
  std::string wrapped = "(";
  wrapped += Closed(pattern);
  // Excluding the line feed keeps the match from taking in a line end; $ covers a word that ends
  // there.
  wrapped += ")(?:[^\\w\\n]|$)";
  return wrapped;
}

std::string WholeWordForLinear(std::string_view pattern) {
  return "(?:^|[^\\w\\n])" + WordEndForLinear(pattern);
}

}  // namespace pellora::regex
