#include "match/fold_finder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

#include "match/case_fold.h"
#include "match/fold_compare.h"
#include "match/utf8.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// One letter of the text: the byte forms a file may hold for it.
struct Letter {
  std::vector<std::string> forms;
  std::size_t minBytes = 0;
  std::size_t maxBytes = 0;
  bool Fixed() const { return minBytes == maxBytes; }
};

Letter LetterOf(char32_t c, bool blankControls) {
  Letter letter;
  if (blankControls && c < 0x20) return letter;  // no byte of the file reads as it
  for (char32_t v : CaseVariants(c)) {
    letter.forms.emplace_back();
    AppendUtf8(v, &letter.forms.back());
  }
  if (blankControls && c == 0x20)
    for (char b = 0; b < 0x20; ++b) letter.forms.emplace_back(1, b);
  auto [shortest, longest] = std::minmax_element(
      letter.forms.begin(), letter.forms.end(),
      [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  letter.minBytes = shortest->size();
  letter.maxBytes = longest->size();
  return letter;
}

// Byte values merged into classes, so that every form of a letter reads as
// the same bytes through the map the filter gets.
class ByteClasses {
 public:
  ByteClasses() { std::iota(m_parent.begin(), m_parent.end(), 0); }
  void Merge(std::uint8_t a, std::uint8_t b) { m_parent[Root(a)] = Root(b); }
  // The forms' bytes at each place merged: all forms have one length, or
  // only their first bytes are taken.
  void MergeForms(const Letter& letter, std::size_t places) {
    const std::string& first = letter.forms.front();
    for (const std::string& form : letter.forms)
      for (std::size_t k = 0; k < places; ++k)
        Merge(static_cast<std::uint8_t>(first[k]), static_cast<std::uint8_t>(form[k]));
  }
  ByteMap Map() {
    ByteMap map{};
    for (int x = 0; x < 256; ++x) map.map[x] = Root(static_cast<std::uint8_t>(x));
    return map;
  }

 private:
  std::uint8_t Root(std::uint8_t x) {
    while (m_parent[x] != x) x = m_parent[x] = m_parent[m_parent[x]];
    return x;
  }
  std::array<std::uint8_t, 256> m_parent;
};

// [first, end) of the letters of the longest run, by bytes, of letters whose
// forms have one length each; empty when there is none.
std::pair<std::size_t, std::size_t> LongestFixedRun(const std::vector<Letter>& letters,
                                                    const std::vector<std::size_t>& offsets) {
  std::size_t bestFirst = 0, bestEnd = 0, runFirst = 0;
  for (std::size_t k = 0; k < letters.size(); ++k) {
    if (!letters[k].Fixed()) {
      runFirst = k + 1;
      continue;
    }
    if (offsets[k + 1] - offsets[runFirst] > offsets[bestEnd] - offsets[bestFirst])
      bestFirst = runFirst, bestEnd = k + 1;
  }
  return {bestFirst, bestEnd};
}

// The letter whose forms begin with the fewest different bytes.
std::size_t FewestLeads(const std::vector<Letter>& letters) {
  auto leads = [](const Letter& l) {
    std::string s;
    for (const std::string& f : l.forms) s.push_back(f[0]);
    std::sort(s.begin(), s.end());
    return std::unique(s.begin(), s.end()) - s.begin();
  };
  return static_cast<std::size_t>(
      std::min_element(letters.begin(), letters.end(),
                       [&](const Letter& a, const Letter& b) { return leads(a) < leads(b); }) -
      letters.begin());
}

}  // namespace

FoldFinder::FoldFinder(std::string_view text, bool blankControls) : m_blank(blankControls) {
  char32_t c;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = DecodeUtf8(text.data() + i, text.size() - i, &c);
    if (len == 0) {
      m_never = true;  // not a text this finder takes
      return;
    }
    AppendUtf8(FoldCase(c), &m_text);
    i += len;
  }
  Anchor(m_text);
}

// Chooses the filter: the longest run of letters of one length each, whose
// place from the match's start is fixed but for the letters in front; or,
// when every letter has forms of several lengths, the first bytes of the
// letter with the fewest.
void FoldFinder::Anchor(std::string_view text) {
  std::vector<Letter> letters;
  std::vector<std::size_t> offsets;  // of each letter in text
  char32_t c;
  for (std::size_t i = 0; i < text.size();) {
    offsets.push_back(i);
    i += DecodeUtf8(text.data() + i, text.size() - i, &c);
    letters.push_back(LetterOf(c, m_blank));
    if (letters.back().forms.empty()) m_never = true;
  }
  offsets.push_back(text.size());
  if (letters.empty() || m_never) return;
  for (const Letter& l : letters) m_maxBytes += l.maxBytes;

  auto [bestFirst, bestEnd] = LongestFixedRun(letters, offsets);
  ByteClasses classes;
  if (m_blank)
    for (std::uint8_t b = 0; b < 0x20; ++b) classes.Merge(b, 0x20);
  std::size_t needleBytes = 1;
  if (bestEnd > bestFirst) {
    for (std::size_t k = bestFirst; k < bestEnd; ++k)
      classes.MergeForms(letters[k], letters[k].maxBytes);
    needleBytes = offsets[bestEnd] - offsets[bestFirst];
  } else {
    bestFirst = FewestLeads(letters);
    classes.MergeForms(letters[bestFirst], 1);
  }
  for (std::size_t k = 0; k < bestFirst; ++k) {
    m_minBefore += letters[k].minBytes;
    m_maxBefore += letters[k].maxBytes;
  }
  const ByteMap map = classes.Map();
  std::string needle(text.substr(offsets[bestFirst], needleBytes));
  for (char& b : needle) b = map(b);
  m_filter.emplace(needle, map);
}

// Matches with later filter runs begin later, so the candidates' starts are
// tried in order, none twice.
std::size_t FoldFinder::Find(const char* hay, std::size_t n, std::size_t from,
                             std::size_t* end) const {
  if (from > n || m_never) return npos;
  std::size_t at = from, e = from;
  if (!m_filter) {
    if (end) *end = e;
    return at;
  }
  std::size_t tried = from;
  for (std::size_t r = m_filter->Find(hay, n, from + m_minBefore); r != npos;
       r = m_filter->Find(hay, n, r + 1)) {
    const std::size_t last = r - m_minBefore;
    for (at = std::max(tried, r - std::min(r, m_maxBefore)); at <= last; ++at) {
      e = FoldedMatchEnd(hay, n, at, m_text, m_blank);
      if (e != npos) {
        if (end) *end = e;
        return at;
      }
    }
    tried = last + 1;
  }
  return npos;
}

}  // namespace pellora
