#pragma once

#include <string>
#include <string_view>

namespace pellora::regex {

// How a pattern reads the text: by UTF-8 characters, or byte by byte.
enum class PatternMode { kBytes, kUtf8 };

// Bytes for a pattern holding bytes that are not UTF-8, and for an ASCII
// pattern with nothing that reads "any character" (., [^..], \W, ..): there
// the two readings find the same lines, and bytes are faster (case then folds
// ASCII letters only). UTF-8 for everything else.
PatternMode ModeOf(std::string_view pattern);

// The pattern in RE2's dialect with PCRE's meaning: RE2's \s lacks the
// vertical tab, its \v is that tab alone and it has no \h, where PCRE and
// Perl read \s with the tab and \v, \h as any vertical, horizontal space.
// Vectorscan reads it too, so both engines see the same sets.
std::string ForRe2(std::string_view pattern, PatternMode mode);

// Whether the pattern names the edges of the text rather than of a line
// (\A, \z, \Z, \G, or ^ and $ turned back to text edges): matched a line at
// a time these are the line's edges, which an engine reading many lines at
// once cannot tell.
bool NamesTextEdges(std::string_view pattern);

// Whether every match the pattern has within a line is also a match at the
// same place when the engine reads many lines at once, so that a search of
// the whole text finds the first line worth reading alone. Not so where an
// assertion could fail on what follows the line (negative lookaround,
// conditions), where an atomic part could swallow the line feed (atomic
// groups, possessive repeats, \R, \X), or where verbs cut the search.
bool LineMatchesShowInWholeText(std::string_view pattern);

// Whether the pattern opens a \Q quote it never closes.
bool OpensQuote(std::string_view pattern);

}  // namespace pellora::regex
