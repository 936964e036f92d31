// Compiles any pattern with any options and matches any bytes. Every match
// lies in the bytes given, after from, within a line unless across lines
// was asked; every engine that accepts the pattern finds a match on the same
// lines (each line given alone, so the edges are the same for all).
// Input: flags, pattern length, pattern, text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_reader.h"
#include "match/regex_compile.h"

namespace {

using pellora::CompiledMatcher;
using pellora::Matcher;
using pellora::MatchResult;
using pellora::MatchSpan;
using pellora::RegexEngine;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// One First, with what must hold of its answer.
MatchResult FirstChecked(const Matcher& matcher, std::string_view text, std::size_t from) {
  auto scratch = matcher.NewScratch();
  const MatchResult result = matcher.First(text.data(), text.size(), from, {}, scratch.get());
  if (!result.Found()) return result;
  Check(result.span.begin >= from && result.span.begin <= result.span.end &&
        result.span.end <= text.size());
  if (matcher.LineBounded()) {
    Check(text.substr(result.span.begin, result.span.end - result.span.begin).find('\n') ==
          std::string_view::npos);
  }
  std::vector<MatchSpan> groups;
  if (matcher.Groups(text.data(), text.size(), result.span, {}, &groups, scratch.get())) {
    Check(groups.size() == static_cast<std::size_t>(matcher.GroupCount()) + 1);
    Check(groups[0] == result.span);
  }
  return result;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', begin);
    lines.push_back(text.substr(begin, lf == std::string_view::npos ? lf : lf - begin));
    if (lf == std::string_view::npos) return lines;
    begin = lf + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Reader in{data, size};
  const std::uint8_t flags = in.Byte();
  pellora::MatchOptions match;
  match.regex = true;
  match.matchCase = flags & 1;
  match.wholeWord = flags & 2;
  match.multiline = flags & 4;
  match.pcre = flags & 8;
  match.text = in.Bytes(in.Byte() % 48);
  const std::string text = in.Bytes(in.size);
  const std::size_t from = text.empty() ? 0 : (flags >> 4) % (text.size() + 1);

  const CompiledMatcher chosen = pellora::CompileRegex(match, pellora::MatchFlavor::kFileScan);
  Check(!chosen.matcher == chosen.error.has_value());
  if (chosen.error) {
    Check(chosen.error->offset <= match.text.size() && !chosen.error->message.empty());
    return 0;
  }
  FirstChecked(*chosen.matcher, text, from);

  std::vector<CompiledMatcher> engines;
  for (RegexEngine engine : {RegexEngine::kVectorscan, RegexEngine::kRe2, RegexEngine::kPcre2}) {
    CompiledMatcher one = CompileRegexWith(match, pellora::MatchFlavor::kLine, engine);
    if (one.matcher) engines.push_back(std::move(one));
  }
  const std::vector<std::string_view> lines =
      match.multiline ? std::vector<std::string_view>{text} : Lines(text);
  for (std::string_view line : lines) {
    int found = -1;
    for (const CompiledMatcher& one : engines) {
      const MatchResult result = FirstChecked(*one.matcher, line, 0);
      if (result.status == MatchResult::Status::kTooComplex) continue;
      if (found >= 0) Check(found == static_cast<int>(result.Found()));
      found = result.Found();
    }
  }
  return 0;
}
