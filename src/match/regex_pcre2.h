#pragma once

#include <memory>
#include <optional>
#include <string_view>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "match/matcher.h"

namespace pellora {

// A pattern compiled by PCRE2 (no JIT): the check every pattern passes
// first, since PCRE2 names the offset of a fault.
class Pcre2Code {
 public:
  // Null and error set when PCRE2 refuses the pattern.
  static std::unique_ptr<Pcre2Code> Compile(std::string_view pattern, const MatchOptions& match,
                                            PatternError* error);
  ~Pcre2Code();
  Pcre2Code(const Pcre2Code&) = delete;
  Pcre2Code& operator=(const Pcre2Code&) = delete;

  pcre2_code* get() const { return m_code; }
  bool Jit();  // compiles it for the JIT; false where the JIT is missing

 private:
  explicit Pcre2Code(pcre2_code* code) : m_code(code) {}
  pcre2_code* m_code;
};

std::optional<PatternError> CheckWithPcre2(const MatchOptions& match);

// The backtracking engine, for back references and lookaround. It runs
// within a match limit and reports TooComplex past it. Line bounded unless
// multiline: each line is then matched on its own, so no class, lookaround
// or anchor reaches into the next line.
class Pcre2Matcher final : public Matcher {
 public:
  static std::shared_ptr<const Pcre2Matcher> Compile(const MatchOptions& match,
                                                     PatternError* error);

  std::unique_ptr<MatchScratch> NewScratch() const override;
  bool LineBounded() const override { return m_lineBounded; }
  std::size_t Reach() const override { return npos; }
  MatchResult First(const char* buf, std::size_t n, std::size_t from, MatchEdges edges,
                    MatchScratch* scratch) const override;
  bool Groups(const char* buf, std::size_t n, MatchSpan whole, MatchEdges edges,
              std::vector<MatchSpan>* groups, MatchScratch* scratch) const override;
  int GroupNumber(std::string_view name) const override;
  int GroupCount() const override { return m_groupCount; }

 private:
  Pcre2Matcher(std::unique_ptr<Pcre2Code> code, bool lineBounded, bool wholeTextFirst,
               bool characters);
  MatchResult FirstFrom(const char* buf, std::size_t n, std::size_t from,
                        MatchScratch& scratch) const;
  MatchResult FirstOnLines(const char* buf, std::size_t n, std::size_t from,
                           MatchScratch& scratch) const;
  MatchResult LineByLine(const char* buf, std::size_t n, std::size_t from,
                         MatchScratch& scratch) const;
  // One pcre2_match over buf[begin..end) from pos; the offsets are buf's.
  MatchResult MatchIn(const char* buf, std::size_t begin, std::size_t end, std::size_t pos,
                      MatchScratch& scratch) const;

  std::unique_ptr<Pcre2Code> m_code;
  bool m_lineBounded;
  // One search of the whole text finds the next line worth reading alone.
  bool m_wholeTextFirst;
  bool m_characters;  // the pattern is text (not bytes): matches begin at characters
  int m_groupCount = 0;
};

}  // namespace pellora
