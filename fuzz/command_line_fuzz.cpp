// Drives pellora-search's command line and the terminal form of its names.
// Input: a flags byte (bit 0: the terminal takes UTF-8), then the arguments,
// each ended by a NUL byte. Checks that parsing returns (a usage error with a
// message, or criteria that hold together), and that every argument's
// terminal form holds no control byte and reads back, as a shell reads it, to
// the argument's own bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "platform/terminal_name.h"
#include "search/split_list.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool IsControl(unsigned char byte, bool utf8) {
  return byte < 0x20 || byte == 0x7f || (!utf8 && byte >= 0x80);
}

struct NamedEscape {
  char letter, byte;
};
constexpr NamedEscape kNamed[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                  {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};

// The body of $'...' from text[at], up to its closing quote; only the escapes
// the quoting writes are known.
std::optional<std::string> ReadDollarQuoted(std::string_view text, std::size_t& at) {
  std::string out;
  while (at < text.size() && text[at] != '\'') {
    if (text[at] != '\\') {
      out += text[at++];
      continue;
    }
    if (++at >= text.size()) return std::nullopt;
    const auto named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                    [&](const NamedEscape& e) { return e.letter == text[at]; });
    if (named != std::end(kNamed)) {
      out += named->byte;
      ++at;
      continue;
    }
    int code = 0, digits = 0;
    for (; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++digits, ++at)
      code = code * 8 + (text[at] - '0');
    if (digits == 0 || code > 0xff) return std::nullopt;
    out += static_cast<char>(code);
  }
  if (at >= text.size()) return std::nullopt;
  ++at;  // the closing quote
  return out;
}

// The word a shell makes of text, or nothing when a shell would take some
// part of it as more than letters (an expansion, a second word, an operator).
std::optional<std::string> ShellWord(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at++];
    if (c == '\'' || c == '"') {
      const std::size_t end = text.find(c, at);
      if (end == std::string_view::npos) return std::nullopt;
      std::string_view body = text.substr(at, end - at);
      if (c == '"' && body.find_first_of("!$\\`") != std::string_view::npos) return std::nullopt;
      out += body;
      at = end + 1;
    } else if (c == '$' && at < text.size() && text[at] == '\'') {
      std::optional<std::string> body = ReadDollarQuoted(text, ++at);
      if (!body) return std::nullopt;
      out += *body;
    } else if (c == '\\' && at < text.size()) {
      out += text[at++];
    } else if (std::strchr(" !\"$&'()*;<=>?[\\]^`{|}", c) || (at == 1 && (c == '#' || c == '~'))) {
      return std::nullopt;
    } else {
      out += c;
    }
  }
  if (text.empty()) return std::nullopt;
  return out;
}

void CheckTerminalForm(const std::string& name, bool utf8) {
  const std::string shown = pellora::QuoteForTerminal(name, utf8);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    Check(!IsControl(byte, utf8));
    // Nor a C1 control written in UTF-8 (U+0080 to U+009F).
    Check(
        !(byte == 0xc2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xa0));
  }
  std::optional<std::string> back = ShellWord(shown);
  Check(back && *back == name);
}

void CheckParsed(const pellora::CommandLine& line, const std::vector<std::string>& args) {
  Check(!line.criteria.match.text.empty());
  Check(std::find(args.begin(), args.end(), line.criteria.match.text) != args.end());
  Check(line.criteria.threads >= 0 && line.criteria.threads <= 1024);
  for (const std::string& item : line.criteria.extensions)
    Check(!item.empty() && item.find_first_of(pellora::kListSeparators) == std::string::npos);
  Check(!line.paths.empty());
  std::size_t root = 0;
  for (const std::string& path : line.paths) {
    if (path.empty()) continue;
    Check(root < line.criteria.roots.size());
    const std::string& made = line.criteria.roots[root++];
    Check(made.back() == '/' && (made == path || made == path + '/'));
  }
  Check(root == line.criteria.roots.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool utf8 = data[0] & 1;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> args{"pellora-search"};
  for (std::size_t end; args.size() < 64 && (end = rest.find('\0')) != std::string_view::npos;
       rest.remove_prefix(end + 1))
    args.emplace_back(rest.substr(0, end));

  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pellora::CommandLine line;
  std::string error;
  if (!pellora::ParseCommandLine(static_cast<int>(args.size()), argv.data(), &line, &error))
    Check(!error.empty());
  else if (!line.help && !line.version)
    CheckParsed(line, args);

  for (std::size_t i = 1; i < args.size(); ++i) CheckTerminalForm(args[i], utf8);
  return 0;
}
