/*
 * Turns settings values into text that survives the trimming and line splitting of reading, and
 * back again. Both directions share one escape table, so writer and reader agree on the letters.
 * Whether to quote is decided first: a value left bare gets no escaping at all, so its backslashes
 * stay single, while inside quotes each one is doubled.
 */
#include "platform/profile_value.h"

#include <algorithm>

namespace pellora {
namespace {

struct Escape {
  char byte;
  char letter;
};
constexpr Escape kEscapes[] = {{'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}, {'"', '"'}, {'\\', '\\'}};
constexpr char kHex[] = "0123456789abcdef";

bool IsControl(char c) {
  auto u = static_cast<unsigned char>(c);
  // The cast matters where char is signed: UTF-8 bytes would be negative there and pass as control
  // bytes.
  return u < 0x20 || u == 0x7F;
}

bool NeedsQuotes(std::string_view v) {
  if (v.empty()) return false;
  if (v.front() == ' ' || v.back() == ' ' || v.front() == '"') return true;
  return std::any_of(v.begin(), v.end(), IsControl);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the escape at s[0] == '\\' into *out; the bytes it took, 0 for none.
std::size_t Unescape(std::string_view s, std::string* out) {
  if (s.size() < 2) return 0;
  for (const Escape& e : kEscapes) {
    if (s[1] == e.letter) {
      out->push_back(e.byte);
      return 2;
    }
  }
  if (s[1] != 'x' || s.size() < 4) return 0;
  int high = HexValue(s[2]), low = HexValue(s[3]);
  if (high < 0 || low < 0) return 0;
  out->push_back(static_cast<char>(high * 16 + low));
  return 4;
}

}  // namespace

std::string QuoteProfileValue(std::string_view value) {
  if (!NeedsQuotes(value)) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                 [c](const Escape& x) { return x.byte == c; });
    // The table goes first, so a line feed becomes \n, while 0x1B has no letter and becomes \x1b
    // (high half 1, low half 11).
    if (e != std::end(kEscapes)) {
      out += '\\';
      out += e->letter;
    } else if (IsControl(c)) {
      auto u = static_cast<unsigned char>(c);
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string UnquoteProfileValue(std::string_view value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string_view inner = value.substr(1, value.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size();) {
    std::size_t taken = inner[i] == '\\' ? Unescape(inner.substr(i), &out) : 0;
    // Nothing was decoded, so the byte is copied as it is and i moves by one; otherwise Unescape
    // has already appended its byte.
    if (taken == 0) out += inner[i++];
    i += taken;
  }
  return out;
}

}  // namespace pellora
