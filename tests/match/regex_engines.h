/*
 * Lets a test run one pattern on each engine in turn: loop over the engines, compile the options
 * built here with each, and name the engine in the trace when a check fails.
 */
#pragma once

#include <string>
#include <vector>

#include "match/regex_compile.h"

namespace pellora::test {

// Every engine a test runs a pattern on, kAuto first.
inline const std::vector<RegexEngine>& AllEngines() {
  static const std::vector<RegexEngine> engines = {RegexEngine::kAuto, RegexEngine::kVectorscan,
                                                   RegexEngine::kRe2, RegexEngine::kPcre2};
  return engines;
}

inline const char* EngineName(RegexEngine engine) {
  switch (engine) {
    case RegexEngine::kAuto:
      return "auto";
    case RegexEngine::kVectorscan:
      return "vectorscan";
    case RegexEngine::kRe2:
      return "re2";
    case RegexEngine::kPcre2:
      return "pcre2";
  }
  return "?";
}

// The flags go by position, so Regex("b", true, true) keeps case and asks for whole words, while
// multiline needs all three given.
inline MatchOptions Regex(std::string text, bool matchCase = true, bool wholeWord = false,
                          bool multiline = false) {
  MatchOptions match;
  match.text = std::move(text);
  match.regex = true;
  match.matchCase = matchCase;
  match.wholeWord = wholeWord;
  match.multiline = multiline;
  return match;
}

}  // namespace pellora::test
