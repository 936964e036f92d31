#pragma once

#include <string>
#include <string_view>

namespace pellora::regex {

// The pattern as grep -w reads it, for PCRE2: no word character on either
// side of the match. Settings the pattern opens with ((*UTF), (*LIMIT_..))
// stay in front, and an unclosed \Q is closed so the wrapping still parses.
std::string WholeWordForPcre2(std::string_view pattern);

// The same for the engines without lookaround: the bytes on either side are
// matched too, so group 1 is the match proper.
std::string WholeWordForLinear(std::string_view pattern);
// Its second half, for a match that must begin where a search starts.
std::string WordEndForLinear(std::string_view pattern);

// The pattern with a \Q it leaves open closed, so more can follow it.
std::string Closed(std::string_view pattern);

// How many bytes of leading settings the pattern has.
std::size_t LeadingSettings(std::string_view pattern);

}  // namespace pellora::regex
