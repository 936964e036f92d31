/*
 * Carries one parsed command line from ParseCommandLine to main, along with the usage text that
 * main prints. The parser fills a CommandLine in place, and main then answers help or version, or
 * compiles the pattern as a check and starts the search. Search moves the criteria into the
 * engine, so whatever it needs from them is read before that; the paths stay behind to name the
 * roots that could not be read.
 */
#pragma once

#include <string>
#include <vector>

#include "search/search_engine.h"

namespace pellora {

// The defaults are what holds when an option is absent. Parsing only sets flags and appends roots
// and excluded directories, so it needs a fresh object; after a usage error the object may be
// partly filled.
struct CommandLine {
  // Skipping empty paths shifts the numbering: paths "a", "" and "b/" give roots "a/" and "b/", so
  // root 1 belongs to path 2.
  SearchCriteria criteria;         // its roots: the paths that are not empty, each ending in '/'
  // Keeps the empty ones in place, because ReportRoots walks this list, advances its root index
  // only past non-empty paths and reports an empty one as ENOENT.
  std::vector<std::string> paths;  // the PATH operands as given, for messages
  bool deepSearch = true;
  // With -n the NUL replaces only the colon after the path; the hit line itself still ends with a
  // newline.
  bool nulEnds = false;  // -0: each path ends with a NUL byte, written raw
  // Reading this option ends the parse with success, so -e, the text and the paths may all be
  // missing. A bad option that stands before it still fails first.
  bool help = false;
  bool version = false;
};

// Reads pellora-search's arguments; false with a message in *error on a
// usage error.
bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error);

// Goes to standard output for --help, and to standard error after the message on a usage error.
// Option names and the thread range are repeated by hand from the parser, so change both together.
// In the hex escapes, the character that follows must not be a hex digit, or it would be read as
// part of the escape.
inline constexpr const char* kUsage =
    "usage: pellora-search [-c] [-w] [-n] [-E | -P [-U]] [--no-deep] [-0] [-j N]\n"
    "                      [--exclude NAME]... -e EXTENSIONS TEXT PATH...\n"
    "       pellora-search --help | --version\n"
    "  Prints, one per line and sorted, every file under the PATHs that holds TEXT.\n"
    "  -e EXTENSIONS  extension items such as \".c;.h\", or \".*\" for every file (separated\n"
    "                 by ; , | or blanks); \".\" alone: the files without an extension\n"
    "  -c             check case\n"
    "  -w             whole words\n"
    "  -E, --regex    TEXT is a regular expression (Perl syntax)\n"
    "  -P, --pcre     a regular expression always run by the backtracking engine\n"
    "                 (implies -E)\n"
    "  -U, --multiline\n"
    "                 a regular expression may match across line ends; with -E or -P\n"
    "  -n, --vimgrep  every line where a hit begins instead, as PATH:LINE:COLUMN:TEXT\n"
    "                 (COLUMN: the byte column of the line's first hit, from 1)\n"
    "  --no-deep      do not search subdirectories\n"
    "  -j N           use N threads (default: one per core)\n"
    "  --exclude NAME never enter a directory whose name fits NAME (a glob, case kept),\n"
    "                 wherever it stands; repeatable\n"
    "  -0             end each path with a NUL byte instead of a newline, never quoted\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n"
    "Options may stand after the operands too, unless POSIXLY_CORRECT is set. Short ones\n"
    "may be joined and take their value joined too (-cw -j8 -e.c); long ones take it after\n"
    "= or as the next word (--exclude=build) and may be shortened (--excl); -- ends them.\n"
    "TEXT: [n] between a prefix and a suffix (ab[3]cd) allows up to n bytes (1 to 80)\n"
    "between them; \\[ anywhere makes the whole text literal (x\\[1]y finds x[1]y).\n"
    "Regular expressions (-E, -P), Perl syntax: classes ([a-z_], [^,]), alternation (a|b),\n"
    "repeats (* + ? {2,5}, lazy with ?), groups ((...), (?:...), (?<name>...)), ^ and $ at\n"
    "each line's start and end, \\b \\w \\d \\s (ASCII classes), (?i) for no case. Bytes are\n"
    "read as they stand: a blank finds a space, \\s any white space. Without -c, UTF-8\n"
    "letters match by Unicode simple case folding (\xc3\x84 finds \xc3\xa4), other bytes as\n"
    "they stand. -w with a regular expression is grep's: no word character (ASCII letter,\n"
    "digit, _) may stand beside the match; the literal -w wants a run of bytes that blanks\n"
    "delimit, so foo is a whole word in \"foo, bar\" with -E -w but not with -w alone. A\n"
    "match stays within a line unless -U is given; then \\n, \\r?\\n or [\\s\\S] may match a\n"
    "line end, and -n shows the line where the match begins.\n"
    "A linear-time engine runs by default, so no pattern can hang a search. A pattern with\n"
    "back references (\\1) or lookaround ((?=...), (?<!...)) goes to the backtracking\n"
    "engine by itself, as every pattern does with -P. That engine gives up on a file past\n"
    "its match limit: the file is named (\"not searched: the pattern is too complex for\n"
    "PATH\"), never counted as holding no hit.\n"
    "On a terminal, a name that holds blanks, quotes or control bytes is shown quoted\n"
    "as a shell reads it back, control bytes escaped ($'\\n', $'\\033').\n"
    "Exit status: 0 when a file was found, 1 when none was, 2 on a usage error, a bad\n"
    "regular expression, an output error, a file not searched, or when a PATH could not be\n"
    "read, even if files were found under the others.\n";

}  // namespace pellora
