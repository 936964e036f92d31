#include "match/regex_re2.h"

#include <re2/re2.h>

#include <algorithm>

#include "match/regex_pcre2.h"
#include "match/regex_text.h"
#include "match/regex_wrap.h"

namespace pellora {
namespace {

// RE2 leaves its automata room to grow before it falls back to slower ones.
constexpr int64_t kMaxMemory = 64 << 20;

std::unique_ptr<re2::RE2> Build(const std::string& pattern, const MatchOptions& match,
                                regex::PatternMode mode) {
  re2::RE2::Options options;
  options.set_log_errors(false);
  options.set_encoding(mode == regex::PatternMode::kUtf8 ? re2::RE2::Options::EncodingUTF8
                                                         : re2::RE2::Options::EncodingLatin1);
  options.set_case_sensitive(match.matchCase);
  options.set_never_nl(!match.multiline);
  options.set_max_mem(kMaxMemory);
  // ^ and $ at line ends, as everywhere in the program.
  auto re = std::make_unique<re2::RE2>("(?m)" + pattern, options);
  if (!re->ok()) return nullptr;
  return re;
}

// A pattern of raw bytes beyond ASCII is PCRE2's: reading Latin-1, RE2
// folds such bytes as letters, and alternatives that share a prefix of them
// ("\xa9\xa9|\xa9") find nothing in RE2 2022-12-01.
bool RawHighBytes(std::string_view pattern, regex::PatternMode mode) {
  return mode == regex::PatternMode::kBytes && !regex::IsAscii(pattern);
}

re2::StringPiece Piece(const char* buf, std::size_t n) {
  return re2::StringPiece(buf, n);
}

MatchSpan SpanOf(const re2::StringPiece& piece, const char* buf) {
  if (!piece.data()) return {Matcher::npos, Matcher::npos};
  const auto begin = static_cast<std::size_t>(piece.data() - buf);
  return {begin, begin + piece.size()};
}

// The literals every match needs, as finders that fold ASCII letters when
// case does not matter; none when folding could make one miss a match:
// read as UTF-8, k and s have case forms beyond ASCII (U+212A, U+017F), and
// a letter beyond ASCII has its own.
std::vector<Finder> LiteralFinders(const MatchOptions& match, regex::PatternMode mode) {
  std::vector<Finder> finders;
  if (match.multiline) return finders;
  const ByteMap map = ByteMap::Make(false, !match.matchCase);
  for (const std::string& literal : regex::RequiredLiterals(match.text)) {
    if (literal.empty()) return {};
    std::string needle;
    for (const char c : literal) {
      const bool wide = mode == regex::PatternMode::kUtf8 &&
                        std::string_view("kKsS").find(c) != std::string_view::npos;
      if (!match.matchCase && (wide || static_cast<unsigned char>(c) >= 0x80)) return {};
      needle += map(c);
    }
    finders.emplace_back(needle, map);
  }
  return finders;
}

}  // namespace

std::shared_ptr<const Re2Matcher> Re2Matcher::Compile(const MatchOptions& match,
                                                      regex::PatternMode mode) {
  if (RawHighBytes(match.text, mode)) return nullptr;
  // Reading many lines at once, RE2 would take \A for the first line's start.
  if (!match.multiline && regex::NamesTextEdges(match.text)) return nullptr;
  const std::string pattern = regex::ForRe2(match.text, mode);
  auto re = Build(match.wholeWord ? regex::WholeWordForLinear(pattern) : pattern, match, mode);
  if (!re) return nullptr;
  std::unique_ptr<re2::RE2> wordEnd;
  if (match.wholeWord && !(wordEnd = Build(regex::WordEndForLinear(pattern), match, mode))) {
    return nullptr;
  }
  std::shared_ptr<const Matcher> aroundInvalid;
  if (match.wholeWord && mode == regex::PatternMode::kUtf8) {
    aroundInvalid = Pcre2Matcher::Compile(match, nullptr);
  }
  auto matcher = std::shared_ptr<Re2Matcher>(
      new Re2Matcher(std::move(re), std::move(wordEnd), !match.multiline, std::move(aroundInvalid),
                     regex::IsUtf8(match.text)));
  matcher->m_literals = LiteralFinders(match, mode);
  return matcher;
}

Re2Matcher::Re2Matcher(std::unique_ptr<re2::RE2> re, std::unique_ptr<re2::RE2> wordEnd,
                       bool lineBounded, std::shared_ptr<const Matcher> aroundInvalid,
                       bool characters)
    : m_re(std::move(re)),
      m_wordEnd(std::move(wordEnd)),
      m_lineBounded(lineBounded),
      m_aroundInvalid(std::move(aroundInvalid)),
      m_characters(characters) {
  m_groupCount = m_re->NumberOfCapturingGroups() - (m_wordEnd ? 1 : 0);
}

Re2Matcher::~Re2Matcher() = default;

MatchResult Re2Matcher::Search(const re2::RE2& re, const char* buf, std::size_t n, std::size_t from,
                               std::size_t to, bool anchored) const {
  // Whole words: group 1 is the match, without the bytes around it.
  re2::StringPiece found[2];
  const int wanted = m_wordEnd ? 2 : 1;
  if (!re.Match(Piece(buf, n), from, to, anchored ? re2::RE2::ANCHOR_START : re2::RE2::UNANCHORED,
                found, wanted)) {
    return MatchResult::None();
  }
  const MatchSpan span = SpanOf(found[wanted - 1], buf);
  if (span.begin == span.end && regex::PastLastLine(buf, n, span.begin)) return MatchResult::None();
  return MatchResult::At(span.begin, span.end);
}

bool Re2Matcher::NeedsBacktracking(const char* buf, std::size_t n, std::size_t from,
                                   std::size_t to) const {
  if (!m_aroundInvalid) return false;
  const std::size_t begin = m_lineBounded ? regex::LineAround(buf, n, from).begin : 0;
  return !regex::IsUtf8({buf + begin, to - begin});
}

MatchResult Re2Matcher::FirstWithin(const char* buf, std::size_t n, std::size_t from,
                                    std::size_t to) const {
  if (!m_characters) return FirstFrom(buf, n, from, to);
  return regex::AtCharacterStart(buf, n, from,
                                 [&](std::size_t at) { return FirstFrom(buf, n, at, to); });
}

MatchResult Re2Matcher::FirstFrom(const char* buf, std::size_t n, std::size_t from,
                                  std::size_t to) const {
  if (from > to || regex::PastLastLine(buf, n, from)) return MatchResult::None();
  if (NeedsBacktracking(buf, n, from, to)) {
    // Cut behind to's line feed: PCRE2 reads the lines up to it alike.
    return m_aroundInvalid->First(buf, std::min(n, to + 1), from, {}, nullptr);
  }
  // Behind a byte that is no word character nor a line feed, a whole word
  // may begin right at from, which m_re cannot see without that byte.
  if (m_wordEnd && from > 0 && buf[from - 1] != '\n' &&
      !regex::IsWordByte(static_cast<unsigned char>(buf[from - 1]))) {
    const MatchResult here = Search(*m_wordEnd, buf, n, from, to, true);
    if (here.Found()) return here;
  }
  return Search(*m_re, buf, n, from, to, false);
}

MatchResult Re2Matcher::First(const char* buf, std::size_t n, std::size_t from, MatchEdges,
                              MatchScratch*) const {
  if (m_literals.empty()) return FirstWithin(buf, n, from, n);
  return FirstOnLiteralLines(buf, n, from);
}

MatchResult Re2Matcher::FirstOnLiteralLines(const char* buf, std::size_t n,
                                            std::size_t from) const {
  // Where each literal next stands at or after at; each is looked for again
  // only once at has passed it, so every byte is read once per literal.
  std::vector<std::size_t> next(m_literals.size(), 0);
  std::vector<bool> known(m_literals.size(), false);
  for (std::size_t at = from; at < n;) {
    std::size_t first = npos;
    for (std::size_t i = 0; i < m_literals.size(); ++i) {
      if (!known[i] || (next[i] != npos && next[i] < at)) {
        next[i] = m_literals[i].Find(buf, n, at);
        known[i] = true;
      }
      first = std::min(first, next[i]);
    }
    if (first == npos) break;
    const regex::LineRange line = regex::LineAround(buf, n, first);
    const MatchResult result = FirstWithin(buf, n, std::max(line.begin, from), line.end);
    if (result.status != MatchResult::Status::kNone) return result;
    at = line.end + 1;
  }
  return MatchResult::None();
}

bool Re2Matcher::Groups(const char* buf, std::size_t n, MatchSpan whole, MatchEdges,
                        std::vector<MatchSpan>* groups, MatchScratch*) const {
  if (whole.begin > n) return false;
  const std::size_t to = m_lineBounded ? regex::LineAround(buf, n, whole.begin).end : n;
  if (NeedsBacktracking(buf, n, whole.begin, to)) {
    return m_aroundInvalid->Groups(buf, std::min(n, to + 1), whole, {}, groups, nullptr);
  }
  // The whole-word pattern's group 1 is the match; the pattern's own follow.
  const int shift = m_wordEnd ? 1 : 0;
  const re2::RE2& re = m_wordEnd ? *m_wordEnd : *m_re;
  std::vector<re2::StringPiece> found(static_cast<std::size_t>(m_groupCount + 1 + shift));
  if (!re.Match(Piece(buf, n), whole.begin, to, re2::RE2::ANCHOR_START, found.data(),
                static_cast<int>(found.size()))) {
    return false;
  }
  groups->clear();
  for (std::size_t k = static_cast<std::size_t>(shift); k < found.size(); ++k) {
    groups->push_back(SpanOf(found[k], buf));
  }
  return true;
}

int Re2Matcher::GroupNumber(std::string_view name) const {
  const auto& names = m_re->NamedCapturingGroups();
  const auto it = names.find(std::string(name));
  if (it == names.end()) return -1;
  return it->second - (m_wordEnd ? 1 : 0);
}

}  // namespace pellora
