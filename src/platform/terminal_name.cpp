#include "platform/terminal_name.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace pellora {
namespace {

// The length of the printable character at name[at], or 0 when the byte
// there is not part of one.
std::size_t PrintableLength(std::string_view name, std::size_t at, bool utf8) {
  const auto byte = static_cast<unsigned char>(name[at]);
  if (byte < 0x80) return byte >= 0x20 && byte != 0x7f ? 1 : 0;
  if (!utf8 || byte < 0xc2 || byte > 0xf4) return 0;
  const std::size_t length = byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
  if (name.size() - at < length) return 0;
  char32_t code = byte & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(name[at + i]);
    if ((next & 0xc0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3f);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  // The C1 controls: some terminals act on them as on ESC sequences.
  return code >= 0xa0 ? length : 0;
}

// Letters a shell gives a meaning to; '#' and '~' only at the start of a word.
bool IsShellSpecial(char c, std::size_t at) {
  if ((c == '#' || c == '~') && at == 0) return true;
  return std::strchr(" !\"$&'()*;<=>?[\\]^`{|}", c) != nullptr;
}

// Between double quotes these still mean something to a shell.
bool FitsDoubleQuotes(char c) {
  return std::strchr("!\"$\\`", c) == nullptr;
}

char NamedEscape(char c) {
  switch (c) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    case '\v':
      return 'v';
    default:
      return 0;
  }
}

// Builds the single-quoted form: plain runs in '...', escaped bytes in $'...',
// a single quote as \' between them.
class SingleQuoted {
 public:
  void Escape(unsigned char byte) {
    Enter(kDollar);
    m_out += '\\';
    if (char named = NamedEscape(static_cast<char>(byte))) {
      m_out += named;
      return;
    }
    m_out += static_cast<char>('0' + (byte >> 6));
    m_out += static_cast<char>('0' + ((byte >> 3) & 7));
    m_out += static_cast<char>('0' + (byte & 7));
  }
  void Plain(std::string_view text) {
    Enter(kPlain);
    m_out += text;
  }
  void SingleQuote() {
    Enter(kNone);
    m_out += "\\'";
  }
  std::string Finish() {
    Enter(kNone);
    return std::move(m_out);
  }

 private:
  enum State { kNone, kPlain, kDollar };

  void Enter(State state) {
    if (state == m_state) return;
    if (m_state != kNone) m_out += '\'';
    if (state == kPlain) m_out += '\'';
    if (state == kDollar) m_out += "$'";
    m_state = state;
  }

  std::string m_out;
  State m_state = kNone;
};

// Appended, not chained with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
std::string DoubleQuoted(std::string_view name) {
  std::string quoted = "\"";
  quoted += name;
  quoted += '"';
  return quoted;
}

}  // namespace

std::string QuoteForTerminal(std::string_view name, bool utf8) {
  if (name.empty()) return "''";
  bool quote = false;
  bool singleQuote = false;
  bool doubleQuotesFit = true;
  SingleQuoted out;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = PrintableLength(name, at, utf8);
    const char c = name[at];
    if (length == 0) {
      quote = true;
      doubleQuotesFit = false;
      out.Escape(static_cast<unsigned char>(c));
      ++at;
      continue;
    }
    if (length == 1) {
      quote = quote || IsShellSpecial(c, at);
      doubleQuotesFit = doubleQuotesFit && FitsDoubleQuotes(c);
    }
    if (c == '\'') {
      singleQuote = true;
      out.SingleQuote();
    } else {
      out.Plain(name.substr(at, length));
    }
    at += length;
  }
  if (!quote) return std::string(name);
  if (singleQuote && doubleQuotesFit) return DoubleQuoted(name);
  return out.Finish();
}

bool HoldsControlCharacter(std::string_view name) {
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x20 || byte == 0x7f) return true;
    // U+0080 to U+009F: 0xC2 and a byte from 0x80 to 0x9F.
    const bool c1 = byte == 0xc2 && at + 1 < name.size() &&
                    static_cast<unsigned char>(name[at + 1]) < 0xa0 &&
                    static_cast<unsigned char>(name[at + 1]) >= 0x80;
    if (c1) return true;
  }
  return false;
}

bool LocaleIsUtf8() {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  bool utf8 =
      std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace pellora
