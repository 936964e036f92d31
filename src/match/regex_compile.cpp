#include "match/regex_compile.h"

#include "match/regex_pcre2.h"

namespace pellora {
namespace {

CompiledMatcher Refused(PatternError error) {
  return {nullptr, std::move(error)};
}

}  // namespace

CompiledMatcher CompileRegex(const MatchOptions& match, MatchFlavor flavor) {
  return CompileRegexWith(match, flavor, RegexEngine::kAuto);
}

// Both flavors read a regular expression the same way: bytes as they stand.
CompiledMatcher CompileRegexWith(const MatchOptions& match, MatchFlavor, RegexEngine engine) {
  if (auto error = CheckWithPcre2(match)) return Refused(*error);
  PatternError error;
  switch (engine) {
    case RegexEngine::kAuto:
    case RegexEngine::kPcre2:
      if (auto matcher = Pcre2Matcher::Compile(match, &error)) return {matcher, std::nullopt};
      return Refused(error);
    case RegexEngine::kVectorscan:
    case RegexEngine::kRe2:
      break;
  }
  return Refused({"this engine is not available", 0});
}

}  // namespace pellora
