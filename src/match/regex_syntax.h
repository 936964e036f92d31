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
// vertical tab and its \v is that tab alone, where PCRE, Perl and
// Vectorscan read \s with the tab and \v as any vertical space.
std::string ForRe2(std::string_view pattern, PatternMode mode);

// Whether the pattern opens a \Q quote it never closes.
bool OpensQuote(std::string_view pattern);

}  // namespace pellora::regex
