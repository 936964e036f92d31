#include "match/regex_compile.h"

#include "match/regex_pcre2.h"
#include "match/regex_re2.h"
#include "match/regex_syntax.h"
#include "match/regex_vectorscan.h"

namespace pellora {
namespace {

CompiledMatcher Refused(PatternError error) {
  return {nullptr, std::move(error)};
}

CompiledMatcher Compiled(std::shared_ptr<const Matcher> matcher, const char* engine) {
  if (!matcher) return Refused({std::string(engine) + " cannot run this pattern", 0});
  return {std::move(matcher), std::nullopt};
}

CompiledMatcher WithPcre2(const MatchOptions& match) {
  PatternError error;
  if (auto matcher = Pcre2Matcher::Compile(match, &error)) return {matcher, std::nullopt};
  return Refused(error);
}

}  // namespace

CompiledMatcher CompileRegex(const MatchOptions& match, MatchFlavor flavor) {
  return CompileRegexWith(match, flavor, RegexEngine::kAuto);
}

// Both flavors read a regular expression the same way: bytes as they stand.
CompiledMatcher CompileRegexWith(const MatchOptions& match, MatchFlavor, RegexEngine engine) {
  // PCRE2 reads the syntax the user writes, and says where a fault is.
  if (auto error = CheckWithPcre2(match)) return Refused(*error);
  if (engine == RegexEngine::kPcre2 || (engine == RegexEngine::kAuto && match.pcre)) {
    return WithPcre2(match);
  }
  const regex::PatternMode mode = regex::ModeOf(match.text);
  auto exact = Re2Matcher::Compile(match, mode);
  if (engine == RegexEngine::kRe2) return Compiled(exact, "RE2");
  auto scanner = VectorscanMatcher::Compile(match, mode, exact);
  if (engine == RegexEngine::kVectorscan) return Compiled(scanner, "Vectorscan");
  // The linear engines first; backtracking only for what they refuse.
  if (scanner) return {scanner, std::nullopt};
  if (exact) return {exact, std::nullopt};
  return WithPcre2(match);
}

}  // namespace pellora
