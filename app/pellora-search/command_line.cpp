#include "command_line.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "search/split_list.h"

namespace pellora {
namespace {

// Writes *threads only on success. The end check refuses trailing text: "8" gives 8, while "8x",
// "+8", "" and "1025" fail.
bool ParseThreads(std::string_view text, int* threads) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 1024) return false;
  *threads = n;
  return true;
}

// Long options give these for their short forms' place.
enum LongOnly { kNoDeep = 256, kExclude, kVersion };

constexpr option kLongOptions[] = {
    {"vimgrep", no_argument, nullptr, 'n'},
    // Not "regexp": grep users read that as a pattern argument (-e PATTERN).
    {"regex", no_argument, nullptr, 'E'},
    {"pcre", no_argument, nullptr, 'P'},
    {"multiline", no_argument, nullptr, 'U'},
    {"no-deep", no_argument, nullptr, kNoDeep},
    {"exclude", required_argument, nullptr, kExclude},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The leading '-' has getopt_long give each operand in its place, as 1, so the
// word it reads is always the one optind named before the call; the ':' makes
// a missing value ':' rather than '?'.
constexpr const char* kShortOptions = "-:cwn0EPUhj:e:";

// What an option that takes a value needs, told when it is missing or bad;
// empty for the others.
const char* ValueNeeded(int option) {
  switch (option) {
    case 'j':
      return "-j needs a thread count from 1 to 1024";
    case 'e':
      return "-e needs the extensions";
    case kExclude:
      return "--exclude needs a directory name";
    default:
      return "";
  }
}

// What went wrong with the option getopt_long has just refused in word.
std::string Refusal(int got, std::string_view word) {
  if (const char* needed = ValueNeeded(optopt); *needed != '\0') return needed;
  // A long option is named as it was given, an unknown short one by its
  // letter; a byte of a wider character names the whole word.
  const auto letter = static_cast<unsigned char>(optopt);
  const bool shortOne = !word.starts_with("--") && letter < 0x80;
  const std::string named =
      shortOne ? std::string{'-', static_cast<char>(letter)} : std::string(word);
  return (got == ':' ? "a value is missing after " : "unknown option ") + named;
}

// Takes one option; false with the message on a bad value.
bool TakeOption(int got, const char* value, CommandLine* line, std::string* error) {
  switch (got) {
    case 'c':
      line->criteria.match.matchCase = true;
      return true;
    case 'w':
      line->criteria.match.wholeWord = true;
      return true;
    case 'n':
      line->criteria.hitLines = true;
      return true;
    case 'E':
      line->criteria.match.regex = true;
      return true;
    case 'P':
      line->criteria.match.pcre = true;
      return true;
    case 'U':
      line->criteria.match.multiline = true;
      return true;
    case '0':
      line->nulEnds = true;
      return true;
    case kNoDeep:
      line->deepSearch = false;
      return true;
    case 'j':
      if (ParseThreads(value, &line->criteria.threads)) return true;
      *error = ValueNeeded(got);
      return false;
    case 'e':
      line->criteria.extensions = ExtensionItems(value);
      return true;
    case kExclude:
      if (ExcludedName(value).empty()) {
        *error = ValueNeeded(got);
        return false;
      }
      line->criteria.excludedDirs.push_back(ExcludedName(value));
      return true;
    default:
      return false;
  }
}

// Takes the options into *line and the operands, in their order, into
// *operands; false with the message on a usage error.
bool ReadOptions(int argc, char** argv, CommandLine* line, std::vector<std::string>* operands,
                 std::string* error) {
  // As grep: options anywhere, unless POSIX asks them to end at the first operand.
  const bool optionsFirst = std::getenv("POSIXLY_CORRECT") != nullptr;
  bool haveExtensions = false;
  optind = 0;  // glibc's full reset, should the arguments be read again
  opterr = 0;
  while (true) {
    const int at = std::max(optind, 1);
    const int got = ::getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (got == -1) break;
    if (got == 1) {
      operands->emplace_back(optarg);
      if (optionsFirst) break;
    } else if (got == 'h' || got == kVersion) {
      (got == 'h' ? line->help : line->version) = true;
      return true;
    } else if (got == '?' || got == ':') {
      *error = Refusal(got, argv[at]);
      return false;
    } else if (!TakeOption(got, optarg, line, error)) {
      return false;
    }
    haveExtensions = haveExtensions || got == 'e';
  }
  // The words after "--", or after the first operand when the options end there.
  operands->insert(operands->end(), argv + optind, argv + argc);
  if (!haveExtensions) *error = "the extensions (-e) are missing";
  return haveExtensions;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error) {
  std::vector<std::string> operands;
  if (!ReadOptions(argc, argv, line, &operands, error)) return false;
  if (line->help || line->version) return true;
  // The literal text has its own rule for line ends, which -U would not change.
  if (line->criteria.match.multiline && !line->criteria.match.IsRegex()) {
    *error = "-U needs a regular expression (-E or -P)";
    return false;
  }
  if (operands.size() < 2 || operands[0].empty()) {
    *error = "a search text and at least one path are needed";
    return false;
  }
  line->criteria.match.text = operands[0];
  line->paths.assign(operands.begin() + 1, operands.end());
  for (const std::string& path : line->paths) {
    // An empty name names no file; the engine would take it for the working directory.
    if (path.empty()) continue;
    line->criteria.roots.push_back(path.back() == '/' ? path : path + '/');
  }
  return true;
}

}  // namespace pellora
