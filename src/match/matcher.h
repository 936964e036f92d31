#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/match_options.h"

namespace pellora {

// Where a match lies in the bytes a matcher was given.
struct MatchSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const MatchSpan&) const = default;
};

// What one call of a matcher found. kTooComplex: a backtracking engine gave
// up within its match limit, so the bytes are neither a hit nor a miss.
struct MatchResult {
  enum class Status { kFound, kNone, kTooComplex };
  Status status = Status::kNone;
  MatchSpan span;

  bool Found() const { return status == Status::kFound; }
  static MatchResult None() { return {}; }
  static MatchResult TooComplex() { return {Status::kTooComplex, {}}; }
  static MatchResult At(std::size_t begin, std::size_t end) {
    return {Status::kFound, {begin, end}};
  }
};

// Whether the edges of the bytes given are those of the whole text (the
// file, or the line), where a word boundary counts as one.
struct MatchEdges {
  bool atStart = true;
  bool atEnd = true;
};

// How the bytes a matcher is given are read.
enum class MatchFlavor {
  // The multi-file search: the whole file is the text. A literal reads
  // every byte below 0x20 as a blank, so its hits may run over line ends;
  // a regular expression reads bytes as they stand.
  kFileScan,
  // The viewer and the record operations: one line at a time, bytes as they
  // stand.
  kLine,
};

// Per-thread working memory an engine needs; one per thread and matcher.
class MatchScratch {
 public:
  virtual ~MatchScratch() = default;
};

// One kind of pattern, compiled once for a search and then immutable, so
// threads share it; each thread brings its own scratch.
class Matcher {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  virtual ~Matcher() = default;

  // Working memory for one thread, or null when the matcher needs none.
  virtual std::unique_ptr<MatchScratch> NewScratch() const { return nullptr; }
  // No match ever holds a line feed, so a reader may cut its input behind
  // any line feed and give the matcher whole lines.
  virtual bool LineBounded() const = 0;
  // For a matcher that is not line bounded: the most bytes a match and the
  // boundary behind it can span, which a reader of chunks keeps from one
  // chunk for the next; npos when a match may span any length, so the text
  // must be given whole.
  virtual std::size_t Reach() const = 0;
  // No text can hold a match.
  virtual bool Never() const { return false; }

  // The first match that begins at or after from in buf[0..n). A match found
  // is one of the whole text; one that could run past an edge that is not
  // the text's is not reported.
  virtual MatchResult First(const char* buf, std::size_t n, std::size_t from, MatchEdges edges,
                            MatchScratch* scratch) const = 0;

  // The groups of a match First found at whole: groups[0] is whole,
  // groups[k] the k-th group, {npos, npos} where a group took no part.
  // False when the matcher has no groups (a literal) or the engine gives up.
  virtual bool Groups(const char* buf, std::size_t n, MatchSpan whole, MatchEdges edges,
                      std::vector<MatchSpan>* groups, MatchScratch* scratch) const;
  // The number of a named group, or -1.
  virtual int GroupNumber(std::string_view name) const;
  // How many groups the pattern has, the whole match not counted.
  virtual int GroupCount() const { return 0; }
};

// Why a pattern was refused: the engine's words and the byte offset in the
// pattern where it saw the fault.
struct PatternError {
  std::string message;
  std::size_t offset = 0;
};

// "bad regular expression at 7: missing )"
std::string DescribePatternError(const PatternError& error);

struct CompiledMatcher {
  std::shared_ptr<const Matcher> matcher;  // null when error is set
  std::optional<PatternError> error;
};

// The matcher for match read the way flavor says. A literal text never
// fails; a regular expression may.
CompiledMatcher CompileMatcher(const MatchOptions& match, MatchFlavor flavor);

}  // namespace pellora
