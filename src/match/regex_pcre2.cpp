#include "match/regex_pcre2.h"

#include "match/regex_syntax.h"
#include "match/regex_text.h"
#include "match/regex_wrap.h"

namespace pellora {
namespace {

// Enough for any pattern a user types to finish on ordinary lines, while a
// catastrophic one gives up within a fraction of a second.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr std::size_t kJitStackMin = 1 << 20;
constexpr std::size_t kJitStackMax = 8 << 20;

struct Pcre2Scratch final : MatchScratch {
  explicit Pcre2Scratch(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)),
        context(pcre2_match_context_create(nullptr)),
        stack(pcre2_jit_stack_create(kJitStackMin, kJitStackMax, nullptr)) {
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    if (stack) pcre2_jit_stack_assign(context, nullptr, stack);
  }
  ~Pcre2Scratch() override {
    pcre2_jit_stack_free(stack);
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
  }
  Pcre2Scratch(const Pcre2Scratch&) = delete;
  Pcre2Scratch& operator=(const Pcre2Scratch&) = delete;

  pcre2_match_data* data;
  pcre2_match_context* context;
  pcre2_jit_stack* stack;
};

uint32_t CompileFlags(std::string_view pattern, const MatchOptions& match) {
  uint32_t flags = PCRE2_MULTILINE;
  if (!match.matchCase) flags |= PCRE2_CASELESS;
  if (regex::ModeOf(pattern) == regex::PatternMode::kUtf8) {
    flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;
  } else {
    // (*UTF) would make bytes that are not UTF-8 an error rather than text.
    flags |= PCRE2_NEVER_UTF;
  }
  return flags;
}

// PCRE2 10.42's JIT, reading UTF-8 that may be invalid, starts a repeated
// \D, \S or \W too late ("\W+b" on "a\u00e4-b" begins at "-"); the
// interpreter reads them right.
bool JitMisreads(std::string_view pattern) {
  if (regex::ModeOf(pattern) != regex::PatternMode::kUtf8) return false;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '\\') continue;
    const char e = pattern[++i];
    if (e == 'D' || e == 'S' || e == 'W') return true;
  }
  return false;
}

std::string MessageFor(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "unknown error";
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

std::unique_ptr<Pcre2Code> Pcre2Code::Compile(std::string_view pattern, const MatchOptions& match,
                                              PatternError* error) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                       CompileFlags(match.text, match), &code, &offset, context);
  pcre2_compile_context_free(context);
  if (!compiled) {
    if (error) *error = PatternError{MessageFor(code), offset};
    return nullptr;
  }
  return std::unique_ptr<Pcre2Code>(new Pcre2Code(compiled));
}

Pcre2Code::~Pcre2Code() {
  pcre2_code_free(m_code);
}

bool Pcre2Code::Jit() {
  return pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) == 0;
}

std::optional<PatternError> CheckWithPcre2(const MatchOptions& match) {
  PatternError error;
  if (!Pcre2Code::Compile(match.text, match, &error)) return error;
  return std::nullopt;
}

std::shared_ptr<const Pcre2Matcher> Pcre2Matcher::Compile(const MatchOptions& match,
                                                          PatternError* error) {
  std::unique_ptr<Pcre2Code> code;
  if (!match.wholeWord) {
    code = Pcre2Code::Compile(match.text, match, error);
  } else if (!(code = Pcre2Code::Compile(regex::WholeWordForPcre2(match.text, false), match,
                                         nullptr))) {
    // Only a comment running to the pattern's end can swallow the wrapping
    // of a pattern that compiles: a line feed ends it.
    code = Pcre2Code::Compile(regex::WholeWordForPcre2(match.text, true), match, error);
  }
  if (!code) return nullptr;
  const bool interpreted = JitMisreads(match.text);
  if (!interpreted) code->Jit();
  const bool lineBounded = !match.multiline;
  // The 10.42 interpreter, started past a text's first byte, skips an empty
  // match just before a byte that is not UTF-8 ("^\D?" on "x\n\xe2"): it is
  // given each line as a text of its own instead.
  const bool wholeTextFirst =
      lineBounded && !interpreted && regex::LineMatchesShowInWholeText(match.text);
  return std::shared_ptr<const Pcre2Matcher>(
      new Pcre2Matcher(std::move(code), lineBounded, wholeTextFirst, regex::IsUtf8(match.text)));
}

Pcre2Matcher::Pcre2Matcher(std::unique_ptr<Pcre2Code> code, bool lineBounded, bool wholeTextFirst,
                           bool characters)
    : m_code(std::move(code)),
      m_lineBounded(lineBounded),
      m_wholeTextFirst(wholeTextFirst),
      m_characters(characters) {
  uint32_t count = 0;
  pcre2_pattern_info(m_code->get(), PCRE2_INFO_CAPTURECOUNT, &count);
  m_groupCount = static_cast<int>(count);
}

std::unique_ptr<MatchScratch> Pcre2Matcher::NewScratch() const {
  return std::make_unique<Pcre2Scratch>(m_code->get());
}

MatchResult Pcre2Matcher::MatchIn(const char* buf, std::size_t begin, std::size_t end,
                                  std::size_t pos, MatchScratch& scratch) const {
  auto& own = static_cast<Pcre2Scratch&>(scratch);
  const int rc = pcre2_match(m_code->get(), reinterpret_cast<PCRE2_SPTR>(buf + begin), end - begin,
                             pos - begin, 0, own.data, own.context);
  if (rc == PCRE2_ERROR_NOMATCH) return MatchResult::None();
  // Limits, and anything else PCRE2 gives up on: never a miss.
  if (rc < 0) return MatchResult::TooComplex();
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(own.data);
  const std::size_t at = begin + ovector[0];
  const std::size_t to = begin + ovector[1];
  // \K can leave the start after the end; report the part after \K.
  return MatchResult::At(at, std::max(at, to));
}

MatchResult Pcre2Matcher::First(const char* buf, std::size_t n, std::size_t from, MatchEdges,
                                MatchScratch* scratch) const {
  if (from > n || regex::PastLastLine(buf, n, from)) return MatchResult::None();
  std::unique_ptr<MatchScratch> local;
  if (!scratch) scratch = (local = NewScratch()).get();
  if (!m_characters) return FirstFrom(buf, n, from, *scratch);
  return regex::AtCharacterStart(buf, n, from,
                                 [&](std::size_t at) { return FirstFrom(buf, n, at, *scratch); });
}

MatchResult Pcre2Matcher::FirstFrom(const char* buf, std::size_t n, std::size_t from,
                                    MatchScratch& scratch) const {
  if (from > n || regex::PastLastLine(buf, n, from)) return MatchResult::None();
  if (!m_lineBounded) {
    const MatchResult result = MatchIn(buf, 0, n, from, scratch);
    if (result.Found() && result.span.end == result.span.begin &&
        regex::PastLastLine(buf, n, result.span.begin)) {
      return MatchResult::None();
    }
    return result;
  }
  return FirstOnLines(buf, n, from, scratch);
}

MatchResult Pcre2Matcher::FirstOnLines(const char* buf, std::size_t n, std::size_t from,
                                       MatchScratch& scratch) const {
  std::size_t pos = from;
  while (m_wholeTextFirst) {
    // No match within a line begins before the whole text's first match, so
    // that match's line is the first worth reading alone; a match that
    // holds a line feed may hide one there that does not.
    const MatchResult candidate = MatchIn(buf, 0, n, pos, scratch);
    if (candidate.status == MatchResult::Status::kNone) return candidate;
    // Past the limit across lines, the lines alone may still finish.
    if (!candidate.Found()) break;
    if (regex::PastLastLine(buf, n, candidate.span.begin)) return MatchResult::None();
    const regex::LineRange line = regex::LineAround(buf, n, candidate.span.begin);
    const MatchResult result = MatchIn(buf, line.begin, line.end, candidate.span.begin, scratch);
    if (result.status != MatchResult::Status::kNone) return result;
    if (line.end >= n || regex::PastLastLine(buf, n, line.end + 1)) return MatchResult::None();
    pos = line.end + 1;
  }
  return LineByLine(buf, n, pos, scratch);
}

MatchResult Pcre2Matcher::LineByLine(const char* buf, std::size_t n, std::size_t from,
                                     MatchScratch& scratch) const {
  regex::LineRange line = regex::LineAround(buf, n, from);
  std::size_t pos = from;
  for (;;) {
    const MatchResult result = MatchIn(buf, line.begin, line.end, pos, scratch);
    if (result.status != MatchResult::Status::kNone) return result;
    if (line.end >= n || regex::PastLastLine(buf, n, line.end + 1)) return MatchResult::None();
    line = regex::LineAround(buf, n, line.end + 1);
    pos = line.begin;
  }
}

bool Pcre2Matcher::Groups(const char* buf, std::size_t n, MatchSpan whole, MatchEdges,
                          std::vector<MatchSpan>* groups, MatchScratch* scratch) const {
  if (whole.begin > n) return false;
  std::unique_ptr<MatchScratch> local;
  if (!scratch) scratch = (local = NewScratch()).get();
  const regex::LineRange line =
      m_lineBounded ? regex::LineAround(buf, n, whole.begin) : regex::LineRange{0, n};
  const MatchResult result = MatchIn(buf, line.begin, line.end, whole.begin, *scratch);
  if (!result.Found() || result.span.begin != whole.begin) return false;
  const auto& own = static_cast<Pcre2Scratch&>(*scratch);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(own.data);
  const uint32_t pairs = pcre2_get_ovector_count(own.data);
  groups->assign(static_cast<std::size_t>(m_groupCount) + 1, MatchSpan{npos, npos});
  (*groups)[0] = result.span;
  for (uint32_t k = 1; k < pairs && k <= static_cast<uint32_t>(m_groupCount); ++k) {
    if (ovector[2 * k] == PCRE2_UNSET) continue;
    (*groups)[k] = {line.begin + ovector[2 * k], line.begin + ovector[2 * k + 1]};
  }
  return true;
}

int Pcre2Matcher::GroupNumber(std::string_view name) const {
  const std::string key(name);
  const int number =
      pcre2_substring_number_from_name(m_code->get(), reinterpret_cast<PCRE2_SPTR>(key.c_str()));
  return number > 0 ? number : -1;
}

}  // namespace pellora
