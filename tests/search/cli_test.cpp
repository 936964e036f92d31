#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <regex.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "command_line.h"
#include "match/matcher.h"
#include "platform/list_order.h"
#include "platform/terminal_name.h"
#include "platform/version.h"
#include "support/file_size_limit.h"
#include "support/hit_line_oracle.h"
#include "support/hit_tree.h"
#include "support/temp_dir.h"

extern char** environ;

namespace pellora {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Starts pellora-search with the given descriptors as its output and errors,
// SIGPIPE and SIGXFSZ at their defaults as a shell leaves them, and extra
// environment first.
pid_t StartSearch(const Lines& args, int out, int err, const Lines& env = {}) {
  Lines argStore{PELLORA_SEARCH_BIN};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  Lines envStore = env;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// The exit status; -1 when the program died of a signal, or was still running
// after a minute and had to be killed.
int WaitForExit(pid_t pid) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

struct Result {
  int status = -1;
  std::string out;
  Lines errors;
};

// Runs pellora-search with its errors in a file of dir, and its output there
// too unless another file is named for it.
Result RunSearch(const test::TempDir& dir, const Lines& args, const std::string& outTo = "") {
  const std::string outPath = outTo.empty() ? dir.File(".out") : outTo;
  const std::string errPath = dir.File(".err");
  int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_t pid = StartSearch(args, out, err);
  ::close(out);
  ::close(err);
  Result result;
  if (pid > 0) result.status = WaitForExit(pid);
  if (outTo.empty()) result.out = test::TempDir::Read(outPath);
  result.errors = SplitLines(test::TempDir::Read(errPath));
  return result;
}

struct Output {
  int status = -1;
  Lines lines;
};

Output RunShell(const std::string& command) {
  Output out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  int status = ::pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.lines = SplitLines(text);
  return out;
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

// Reads args as the program's arguments, which getopt_long may reorder.
bool Parse(Lines args, CommandLine* line, std::string* error) {
  args.insert(args.begin(), "pellora-search");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error);
}

TEST(CommandLineTest, UsageErrorsAreRefusedWithAMessage) {
  const char* bad[] = {
      "",                          // nothing at all
      "foo /tmp",                  // no extensions
      "-e .c",                     // no text, no path
      "-e .c foo",                 // no path
      "-e .c -j 0 foo /tmp",       // no threads
      "-e .c -j x foo /tmp",       //
      "-e .c --frobnicate foo /",  // unknown option
      "-e",                        // -e without its value
      "-e .c foo /tmp --exclude",  // --exclude without its name
      "-e .c --exclude '' foo /",  // nor with an empty one
      "-e .c --exclude / foo /",   //
      "-e .c --exclude= foo /",    //
      "-e .c -x foo /",            // unknown short option
      "-e .c -cwx foo /",          // one unknown among joined ones
      "-e .c --no-deep=1 foo /",   // a value for an option that takes none
      "-e .c -j0 foo /",           // a bad joined value
  };
  for (const char* args : bad) {
    Output out = RunShell(std::string(PELLORA_SEARCH_BIN) + " " + args + " 2>/dev/null");
    EXPECT_EQ(out.status, 2) << args;
    EXPECT_TRUE(out.lines.empty()) << args;
  }
}

TEST(CommandLineTest, ReadsTheSwitchesAndTheOperands) {
  const char* argv[] = {
      "pellora-search", "-c",    "-w",        "--no-deep", "-0", "-j",    "3",  "-e", ".C;.h",
      "--exclude",      "Build", "--exclude", "*.o;x//",   "--", "-text", "/a", "",   "b/"};
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(18, const_cast<char**>(argv), &line, &error)) << error;
  EXPECT_TRUE(line.nulEnds);
  EXPECT_EQ(line.criteria.excludedDirs, (Lines{"Build", "*.o;x"}));  // each taken whole
  EXPECT_TRUE(line.criteria.match.matchCase);
  EXPECT_TRUE(line.criteria.match.wholeWord);
  EXPECT_FALSE(line.deepSearch);
  EXPECT_EQ(line.criteria.threads, 3);
  EXPECT_EQ(line.criteria.extensions, (std::vector<std::string>{".c", ".h"}));
  EXPECT_EQ(line.criteria.match.text, "-text");
  EXPECT_EQ(line.criteria.roots, (std::vector<std::string>{"/a/", "b/"}));
  EXPECT_EQ(line.paths, (Lines{"/a", "", "b/"}));
}

TEST(CommandLineTest, TakesTheGetoptLongForms) {
  struct Case {
    Lines args;
    bool checkCase, wholeWords, hitLines, nulEnds, deep;
    int threads;
    Lines extensions, excluded;
  } cases[] = {
      {{"-cw", "-j8", "-e.c;.h", "--exclude=build", "foo", "/a"},
       true,
       true,
       false,
       false,
       true,
       8,
       {".c", ".h"},
       {"build"}},
      {{"foo", "-n0", "/a", "--no-d", "-e", ".C"}, false, false, true, true, false, 0, {".c"}, {}},
      {{"-wce.c", "--vim", "--excl", "x/", "-j", "2", "foo", "/a"},
       true,
       true,
       true,
       false,
       true,
       2,
       {".c"},
       {"x"}},
  };
  for (Case& c : cases) {
    CommandLine line;
    std::string error;
    const std::string shown = c.args[0];
    ASSERT_TRUE(Parse(c.args, &line, &error)) << shown << ": " << error;
    EXPECT_EQ(line.criteria.match.matchCase, c.checkCase) << shown;
    EXPECT_EQ(line.criteria.match.wholeWord, c.wholeWords) << shown;
    EXPECT_EQ(line.criteria.hitLines, c.hitLines) << shown;
    EXPECT_EQ(line.nulEnds, c.nulEnds) << shown;
    EXPECT_EQ(line.deepSearch, c.deep) << shown;
    EXPECT_EQ(line.criteria.threads, c.threads) << shown;
    EXPECT_EQ(line.criteria.extensions, c.extensions) << shown;
    EXPECT_EQ(line.criteria.excludedDirs, c.excluded) << shown;
    EXPECT_EQ(line.criteria.match.text, "foo") << shown;
    EXPECT_EQ(line.paths, (Lines{"/a"})) << shown;
  }
}

TEST(CommandLineTest, TakesTheRegularExpressionOptions) {
  struct Case {
    Lines args;
    bool regex, pcre, multiline, checkCase, wholeWords;
  } cases[] = {
      {{"-Ec", "foo", "/a", "-e.c"}, true, false, false, true, false},
      {{"-E", "-w", "-e.c", "foo", "/a"}, true, false, false, false, true},
      {{"--regex", "-e.c", "foo", "/a"}, true, false, false, false, false},
      {{"--reg", "-e.c", "foo", "/a"}, true, false, false, false, false},
      {{"-P", "-e.c", "foo", "/a"}, false, true, false, false, false},
      {{"foo", "/a", "--pcre", "-U", "-e.c"}, false, true, true, false, false},
      {{"-EUwe.c", "foo", "/a"}, true, false, true, false, true},
      {{"--multiline", "--regex", "-e.c", "foo", "/a"}, true, false, true, false, false},
      {{"-e.c", "-P", "-E", "foo", "/a"}, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    const std::string shown = c.args[0];
    CommandLine line;
    std::string error;
    ASSERT_TRUE(Parse(c.args, &line, &error)) << shown << ": " << error;
    const MatchOptions& match = line.criteria.match;
    EXPECT_EQ(match.regex, c.regex) << shown;
    EXPECT_EQ(match.pcre, c.pcre) << shown;
    EXPECT_TRUE(match.IsRegex()) << shown;
    EXPECT_EQ(match.multiline, c.multiline) << shown;
    EXPECT_EQ(match.matchCase, c.checkCase) << shown;
    EXPECT_EQ(match.wholeWord, c.wholeWords) << shown;
    EXPECT_EQ(match.text, "foo") << shown;
    EXPECT_EQ(line.paths, (Lines{"/a"})) << shown;
  }
  // Without them the text stays literal.
  CommandLine line;
  std::string error;
  ASSERT_TRUE(Parse({"-cw", "-e.c", "a(b", "/a"}, &line, &error)) << error;
  EXPECT_FALSE(line.criteria.match.IsRegex());
  EXPECT_FALSE(line.criteria.match.multiline);
}

TEST(CommandLineTest, EachRefusalNamesWhatIsWrong) {
  const struct {
    Lines args;
    std::string error;
  } cases[] = {
      {{}, "the extensions (-e) are missing"},
      {{"foo", "/tmp"}, "the extensions (-e) are missing"},
      {{"foo", "/tmp", "--", "-e.c"}, "the extensions (-e) are missing"},
      {{"-e", ".c"}, "a search text and at least one path are needed"},
      {{"-e.c", "foo"}, "a search text and at least one path are needed"},
      {{"-e.c", "", "/a"}, "a search text and at least one path are needed"},
      {{"-e"}, "-e needs the extensions"},
      {{"-e.c", "foo", "/a", "-j"}, "-j needs a thread count from 1 to 1024"},
      {{"-e.c", "-j", "0", "foo", "/a"}, "-j needs a thread count from 1 to 1024"},
      {{"-e.c", "-j1025", "foo", "/a"}, "-j needs a thread count from 1 to 1024"},
      {{"-e.c", "-cj8x", "foo", "/a"}, "-j needs a thread count from 1 to 1024"},
      {{"-e.c", "-j", "-2", "foo", "/a"}, "-j needs a thread count from 1 to 1024"},
      {{"-e.c", "foo", "/a", "--exclude"}, "--exclude needs a directory name"},
      {{"-e.c", "--exclude=", "foo", "/a"}, "--exclude needs a directory name"},
      {{"-e.c", "--excl", "/", "foo", "/a"}, "--exclude needs a directory name"},
      {{"-e.c", "--frobnicate", "foo", "/a"}, "unknown option --frobnicate"},
      {{"-e.c", "--frob=2", "foo", "/a"}, "unknown option --frob=2"},
      {{"-e.c", "-x", "foo", "/a"}, "unknown option -x"},
      {{"-e.c", "-cwx", "foo", "/a"}, "unknown option -x"},
      {{"-e.c", "-text", "/a"}, "unknown option -t"},  // a text with a dash needs --
      // Options that take no value are named as given, not by their short forms.
      {{"-e.c", "--no-deep=1", "foo", "/a"}, "unknown option --no-deep=1"},
      {{"-e.c", "--vimgrep=1", "foo", "/a"}, "unknown option --vimgrep=1"},
      {{"-e.c", "--help=1", "foo", "/a"}, "unknown option --help=1"},
      {{"-e.c", "--v", "foo", "/a"}, "unknown option --v"},  // --vimgrep or --version
      // A letter beyond ASCII is more than one byte; its word is named, not its first byte.
      {{"-e", ".c", "-\xc3\xa9", "foo", "/a"}, "unknown option -\xc3\xa9"},
      {{"-e", ".c", "-c\xc3\xa9", "foo", "/a"}, "unknown option -c\xc3\xa9"},
      // grep's --regexp takes a pattern; it is not the long form of -E.
      {{"-e.c", "--regexp", "foo", "/a"}, "unknown option --regexp"},
      {{"-e.c", "--regexp=foo", "/a"}, "unknown option --regexp=foo"},
      {{"-e.c", "--regex=1", "foo", "/a"}, "unknown option --regex=1"},
      {{"-e.c", "-U", "foo", "/a"}, "-U needs a regular expression (-E or -P)"},
      {{"-e.c", "--multi", "-cw", "foo", "/a"}, "-U needs a regular expression (-E or -P)"},
  };
  for (const auto& c : cases) {
    const std::string shown = c.args.empty() ? "(none)" : c.args.back();
    CommandLine line;
    std::string error;
    EXPECT_FALSE(Parse(c.args, &line, &error)) << shown;
    EXPECT_EQ(error, c.error) << shown;
  }
}

TEST(CommandLineTest, OptionsStandAnywhereUntilDashDash) {
  const struct {
    Lines args;
    bool posix;
    std::string text;
    Lines paths;
    bool checkCase;
    Lines excluded;
  } cases[] = {
      {{"-e.c", "--", "-x", "-"}, false, "-x", {"-"}, false, {}},
      {{"-e.c", "foo", "-", "-c"}, false, "foo", {"-"}, true, {}},
      {{"-e.c", "foo", "/a", "--", "-c", "--"}, false, "foo", {"/a", "-c", "--"}, false, {}},
      // A value is taken whole, even one that looks like an option or the end of them.
      {{"--exclude", "--", "-e", "-c", "foo", "/a"}, false, "foo", {"/a"}, false, {"--"}},
      // POSIX ends the options at the first operand, and "--" is one of them after it.
      {{"-ce.c", "foo", "/a", "-w", "--", "b"}, true, "foo", {"/a", "-w", "--", "b"}, true, {}},
      {{"-e.c", "--", "-c", "/a"}, true, "-c", {"/a"}, false, {}},
  };
  for (const auto& c : cases) {
    const std::string shown = c.args.back();
    if (c.posix) ::setenv("POSIXLY_CORRECT", "1", 1);
    CommandLine line;
    std::string error;
    const bool parsed = Parse(c.args, &line, &error);
    ::unsetenv("POSIXLY_CORRECT");
    ASSERT_TRUE(parsed) << shown << ": " << error;
    EXPECT_EQ(line.criteria.match.text, c.text) << shown;
    EXPECT_EQ(line.paths, c.paths) << shown;
    EXPECT_EQ(line.criteria.match.matchCase, c.checkCase) << shown;
    EXPECT_FALSE(line.criteria.match.wholeWord) << shown;
    EXPECT_EQ(line.criteria.excludedDirs, c.excluded) << shown;
  }
}

TEST(CommandLineTest, ARefusalIsTheProgramsOwnMessageThenTheUsage) {
  test::TempDir dir;
  const struct {
    const char* bad;
    std::string error;
  } cases[] = {
      {"-cwx", "unknown option -x"},
      {"--vimgrep=1", "unknown option --vimgrep=1"},
      {"--exclude", "--exclude needs a directory name"},
  };
  for (const auto& c : cases) {
    Result result = RunSearch(dir, {"foo", dir.Path(), "-e.c", c.bad});
    EXPECT_EQ(result.status, 2) << c.bad;
    EXPECT_EQ(result.out, "") << c.bad;
    Lines expected = SplitLines(kUsage);
    expected.insert(expected.begin(), "pellora-search: " + c.error);
    EXPECT_EQ(result.errors, expected) << c.bad;
  }
}

TEST(CommandLineTest, GroupedFlagsAndJoinedValuesSearchAsTheSpelledOutOnes) {
  test::TempDir dir;
  const std::string root = dir.Path();
  dir.Write("a.c", "a Needle here\n");
  dir.Write("b.c", "a needle here\n");  // -c leaves it out
  dir.Write("c.h", "some Needles\n");   // -w
  dir.Write("d.txt", "a Needle\n");     // -e
  fs::create_directory(dir.File("skip"));
  dir.Write("skip/e.c", "Needle\n");  // --exclude
  const Lines spelled = {"-c",    "-w",        "-n",   "-j",     "2", "-e",
                         ".c;.h", "--exclude", "skip", "Needle", root};
  const Lines grouped = {"Needle", root, "-cwnj2", "-e.c;.h", "--excl=skip"};
  const std::string expected = root + "/a.c:1:3:a Needle here\n";
  for (const Lines& args : {spelled, grouped}) {
    Result result = RunSearch(dir, args);
    EXPECT_EQ(result.status, 0) << args[0];
    EXPECT_EQ(result.out, expected) << args[0];
    EXPECT_TRUE(result.errors.empty()) << args[0];
  }
}

// The message the program gives for a pattern its engines refuse.
std::string PatternRefusal(const MatchOptions& match) {
  const CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kFileScan);
  return compiled.error ? "pellora-search: " + DescribePatternError(*compiled.error) : "(compiled)";
}

TEST(CommandLineTest, ABadPatternIsToldBeforeAnyFileIsRead) {
  test::TempDir dir;
  dir.Write("a.c", "a(b x[y needle\n");
  const std::string missing = dir.File("no/such");
  struct Case {
    Lines options;
    std::string text;
    MatchOptions match;
  } cases[] = {
      {{"-E"}, "a(b", {.text = "a(b", .regex = true}},
      {{"-P", "-n"}, "x[y", {.text = "x[y", .pcre = true}},
      {{"-EwcU"},
       "needle(",
       {.text = "needle(", .matchCase = true, .wholeWord = true, .regex = true, .multiline = true}},
  };
  for (const Case& c : cases) {
    const std::string message = PatternRefusal(c.match);
    ASSERT_TRUE(message.starts_with("pellora-search: bad regular expression at ")) << message;
    Lines args = c.options;
    // An unreadable PATH would be told while the files are read: the pattern comes first.
    args.insert(args.end(), {"-e", ".c", c.text, missing, dir.Path()});
    const Result result = RunSearch(dir, args);
    EXPECT_EQ(result.status, 2) << c.text;
    EXPECT_EQ(result.out, "") << c.text;
    EXPECT_EQ(result.errors, Lines{message}) << c.text;
  }
  // The engine's words and the offset, as a user reads them.
  EXPECT_EQ(RunSearch(dir, {"-E", "-e.c", "foo(bar", dir.Path()}).errors,
            Lines{"pellora-search: bad regular expression at 7: missing closing parenthesis"});
}

TEST(CommandLineTest, HelpAndVersionGoToTheOutputWithStatusZero) {
  test::TempDir dir;
  for (const char* option : {"--help", "-h", "--he"}) {
    Result result = RunSearch(dir, {option});
    EXPECT_EQ(result.status, 0) << option;
    EXPECT_EQ(result.out, kUsage) << option;
    EXPECT_TRUE(result.errors.empty()) << option;
  }
  Result result = RunSearch(dir, {"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, std::string("pellora-search ") + kVersion + "\n");
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(kVersion[0])));
}

// A tree of words in mixed case, NUL bytes and files the walk must leave out;
// up to maxWords words a file.
void MakeTree(const test::TempDir& dir, unsigned seed, unsigned maxWords = 400) {
  std::mt19937 random(seed);
  const char* words[] = {"alpha", "Mutex", "mutex_lock", "MUTEX", "beta", "gamma", "\0", "\n"};
  const char* names[] = {".c", ".h", ".txt", ".C", ""};
  for (int i = 0; i < 300; ++i) {
    // Appended, not chained with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
    std::string sub = "d";
    sub += std::to_string(random() % 7);
    sub += "/e";
    sub += std::to_string(random() % 3);
    if (random() % 10 == 0) sub = ".hidden";
    fs::create_directories(dir.File(sub));
    std::string text;
    for (unsigned n = random() % maxWords; n > 0; --n) {
      const char* word = words[random() % (random() % 8 == 0 ? 8 : 6)];
      text.append(word, std::max<std::size_t>(1, std::char_traits<char>::length(word)));
      text += ' ';
    }
    std::string name = sub + "/f" + std::to_string(i) + names[random() % 5];
    dir.Write(name, text);
  }
}

TEST(CommandLineTest, AgreesWithGrepOnAGeneratedTree) {
  test::TempDir dir;
  MakeTree(dir, 4711);
  const std::string root = dir.Path();
  for (const char* text : {"mutex", "mutex_lock", "absent_text"}) {
    Output ours =
        RunShell(std::string(PELLORA_SEARCH_BIN) + " -e '.c;.h' " + text + " " + Quote(root));
    Output grep = RunShell("LC_ALL=C grep -rl -i -F -a --include='*.c' --include='*.h' " +
                           std::string("--include='*.C' --exclude='.*' --exclude-dir='.*' ") +
                           text + " " + Quote(root + "/") + " | sort");
    std::vector<std::string> sortedOurs = ours.lines;
    std::sort(sortedOurs.begin(), sortedOurs.end());
    EXPECT_EQ(sortedOurs, grep.lines) << text;
    if (std::string_view(text) == "mutex") {
      EXPECT_GT(grep.lines.size(), 50u);
    }
    EXPECT_EQ(ours.status, grep.lines.empty() ? 1 : 0) << text;
  }
  // Sorted as the results list sorts: without case.
  // '.*' quoted: the shell would expand it to the working directory's dot files.
  Output ours = RunShell(std::string(PELLORA_SEARCH_BIN) + " -e '.*' beta " + Quote(root));
  EXPECT_EQ(ours.status, 0);
  EXPECT_GT(ours.lines.size(), 50u);
  EXPECT_TRUE(std::is_sorted(
      ours.lines.begin(), ours.lines.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return std::tolower(x) < std::tolower(y); });
      }));
}

TEST(CommandLineTest, AgreesWithGrepOnBareNamesAndExcludedDirectories) {
  test::TempDir dir;
  MakeTree(dir, 815);
  const std::string root = dir.Path();
  // Every name begins with 'f', so "*.*" leaves out the names with an extension.
  Output ours = RunShell(std::string(PELLORA_SEARCH_BIN) +
                         " -e . --exclude e1 --exclude '*5' --exclude d3 mutex " + Quote(root));
  Output grep = RunShell(
      "LC_ALL=C grep -rl -i -F -a --exclude='*.*' --exclude-dir='.*' --exclude-dir=e1 "
      "--exclude-dir='*5' --exclude-dir=d3 mutex " +
      Quote(root + "/") + " | sort");
  std::sort(ours.lines.begin(), ours.lines.end());
  EXPECT_EQ(ours.lines, grep.lines);
  EXPECT_GT(grep.lines.size(), 5u);
}

// Files of words with tabs, CR LF and LF line ends, and a last line with or
// without its line feed; returns the candidates' contents by path, in the
// results order.
std::vector<std::pair<std::string, std::string>> MakeLineTree(const test::TempDir& dir,
                                                              unsigned seed) {
  std::mt19937 random(seed);
  const char* words[] = {"mutex", "Mutex",      "lock", "end", "of",
                         "x,",    "mutex_lock", "\t",   "\n",  "\r\n"};
  const char* names[] = {".c", ".h", ".txt", ""};
  std::vector<std::pair<std::string, std::string>> candidates;
  for (int i = 0; i < 120; ++i) {
    std::string sub = "d";
    sub += std::to_string(random() % 4);
    fs::create_directories(dir.File(sub));
    std::string text;
    for (unsigned n = random() % 200; n > 0; --n) {
      text += words[random() % 10];
      if (random() % 3 != 0) text += ' ';
    }
    const char* extension = names[random() % 4];
    std::string path = dir.Write(sub + "/f" + std::to_string(i) + extension, text);
    if (*extension == '.' && extension[1] != 't') candidates.emplace_back(path, text);
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const auto& a, const auto& b) { return ListTextLess(a.first, b.first); });
  return candidates;
}

// Adds what -n prints for one file's lines, and the file to those listed
// when it has any.
void AddPrinted(const std::string& path, const std::vector<HitLine>& lines, std::string* printed,
                Lines* files) {
  for (const HitLine& l : lines)
    *printed +=
        path + ":" + std::to_string(l.line) + ":" + std::to_string(l.column) + ":" + l.text + "\n";
  if (!lines.empty()) files->push_back(path);
}

TEST(CommandLineTest, HitLinesMatchTheReferenceOnAGeneratedTree) {
  test::TempDir dir;
  const auto candidates = MakeLineTree(dir, 17);
  struct Case {
    Lines options;
    std::string text;
    bool matchCase, wholeWord;
  };
  const Case cases[] = {
      {{"-n"}, "mutex", false, false},
      {{"--vimgrep", "-c"}, "Mutex", true, false},
      {{"-n", "-w"}, "mutex", false, true},
      {{"-n"}, "lock[3]mutex", false, false},  // a gap, over line ends too
      {{"-n"}, "end of", false, false},        // over an LF, never over CR LF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string expected;
    Lines files;
    for (const auto& [path, content] : candidates) {
      AddPrinted(path, test::ExpectedHitLines(content, c.text, c.matchCase, c.wholeWord), &expected,
                 &files);
    }
    ASSERT_FALSE(files.empty());
    Lines args = c.options;
    args.insert(args.end(), {"-e", ".c;.h", c.text, dir.Path()});
    Result withLines = RunSearch(dir, args);
    EXPECT_EQ(withLines.status, 0);
    EXPECT_EQ(withLines.out, expected);
    // The listing names exactly the files that have lines.
    args.erase(std::find(args.begin(), args.end(), c.options[0]));
    EXPECT_EQ(SplitLines(RunSearch(dir, args).out), files);
  }
  Result none = RunSearch(dir, {"-n", "-e", ".c", "absent_text", dir.Path()});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
}

TEST(CommandLineTest, RegexListingsAgreeWithGrepOnAGeneratedTree) {
  test::TempDir dir;
  MakeTree(dir, 2718, 16);  // few words, so that each pattern picks its own files
  const std::string root = dir.Path();
  const struct {
    std::string options, pattern;
    bool found;
  } cases[] = {
      {"-E", "mu?tex_lock", true},
      {"-E", "^ ?(alpha|beta) gamma", true},  // ^ at every line's start
      {"-E -c", "\\bMUTEX\\b", true},
      {"-Ec", "[[:upper:]][a-z]{4}", true},
      {"-E -w", "mutex", true},               // not inside mutex_lock
      {"--regex", "(alpha|beta) \\1", true},  // a back reference: the backtracking engine
      {"-P", "gamma(?! beta)", true},
      {"-E", "gam{2}a{3}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options + " " + c.pattern);
    const bool matchCase = c.options.find('c') != std::string::npos;
    const bool words = c.options.find('w') != std::string::npos;
    Output ours = RunShell(std::string(PELLORA_SEARCH_BIN) + " " + c.options + " -e '.c;.h' " +
                           Quote(c.pattern) + " " + Quote(root));
    Output grep = RunShell("LC_ALL=C grep -rlP -a " + std::string(matchCase ? "" : "-i ") +
                           (words ? "-w " : "") +
                           "--include='*.c' --include='*.h' --include='*.C' --exclude='.*' "
                           "--exclude-dir='.*' " +
                           Quote(c.pattern) + " " + Quote(root + "/") + " | sort");
    std::sort(ours.lines.begin(), ours.lines.end());
    EXPECT_EQ(ours.lines, grep.lines);
    EXPECT_EQ(ours.status, c.found ? 0 : 1);
    EXPECT_EQ(grep.lines.empty(), !c.found);
  }
}

// The lines where a match begins, the slow way: each line, up to its LF,
// searched on its own by the C library's regex (ERE with GNU's \w \s \b and
// back references, the same meaning for the patterns used here).
std::vector<HitLine> ExpectedRegexLines(const std::string& content, const std::string& pattern,
                                        bool matchCase) {
  regex_t re;
  if (::regcomp(&re, pattern.c_str(), REG_EXTENDED | (matchCase ? 0 : REG_ICASE)) != 0) return {};
  std::vector<HitLine> lines;
  std::int64_t lineNo = 1;
  for (std::size_t at = 0; at < content.size(); ++lineNo) {
    const std::size_t lf = std::min(content.find('\n', at), content.size());
    const std::string line = content.substr(at, lf - at);
    if (regmatch_t m; ::regexec(&re, line.c_str(), 1, &m, 0) == 0) {
      const bool crLf = lf < content.size() && !line.empty() && line.back() == '\r';
      lines.push_back({lineNo, m.rm_so + 1, line.substr(0, line.size() - crLf)});
    }
    at = lf + 1;
  }
  ::regfree(&re);
  return lines;
}

TEST(CommandLineTest, RegexHitLinesMatchTheReferenceOnAGeneratedTree) {
  test::TempDir dir;
  const auto candidates = MakeLineTree(dir, 29);
  struct Case {
    Lines options;
    std::string pattern, reference;
    bool matchCase;
  };
  const Case cases[] = {
      {{"-E"}, "mu?tex_?lock", "mu?tex_?lock", false},
      {{"-Ec"}, "[A-Z]\\w+", "[A-Z]\\w+", true},
      {{"--regex"}, "lock|end", "lock|end", false},
      // grep's whole words: "x,mutex" has one, "mutex_lock" none.
      {{"-E", "-w"}, "mutex", "\\bmutex\\b", false},
      {{"-E"}, "of\\s+x", "of\\s+x", false},  // a tab too, never past the line end
      {{"-P"}, "(mutex|lock) \\1", "(mutex|lock) \\1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string expected;
    Lines files;
    for (const auto& [path, content] : candidates) {
      AddPrinted(path, ExpectedRegexLines(content, c.reference, c.matchCase), &expected, &files);
    }
    ASSERT_FALSE(files.empty());
    Lines args = c.options;
    args.insert(args.end(), {"-e", ".c;.h", c.pattern, dir.Path()});
    // The listing names exactly the files that have lines.
    EXPECT_EQ(SplitLines(RunSearch(dir, args).out), files);
    args.insert(args.begin(), "-n");
    const Result withLines = RunSearch(dir, args);
    EXPECT_EQ(withLines.status, 0);
    EXPECT_EQ(withLines.out, expected);
  }
}

TEST(CommandLineTest, OnlyMultilineMatchesRunOverLineEnds) {
  test::TempDir dir;
  const std::string a = dir.Write("a.c", "alpha\nbeta\n");
  const std::string b = dir.Write("b.c", "alpha beta\n");
  const std::string c = dir.Write("c.c", "alpha\r\nbeta\n");
  const std::string d = dir.Write("d.c", "one\ntwo alpha\n\nbeta");
  dir.Write("e.c", "alpha\n");
  const struct {
    Lines options;
    std::string pattern, out;
  } cases[] = {
      {{"-E"}, "alpha\\s+beta", b + "\n"},
      {{"-EU"}, "alpha\\s+beta", a + "\n" + b + "\n" + c + "\n" + d + "\n"},
      {{"-P", "--multiline"}, "alpha\\r?\\nbeta", a + "\n" + c + "\n"},
      {{"-EU"}, "alpha[\\s\\S]beta", a + "\n" + b + "\n"},
      {{"-E"}, "alpha\\nbeta", ""},
      {{"-EUn"},
       "alpha\\s+beta",
       a + ":1:1:alpha\n" + b + ":1:1:alpha beta\n" + c + ":1:1:alpha\n" + d + ":2:5:two alpha\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.options[0] + " " + k.pattern);
    Lines args = k.options;
    args.insert(args.end(), {"-e", ".c", k.pattern, dir.Path()});
    const Result result = RunSearch(dir, args);
    EXPECT_EQ(result.status, k.out.empty() ? 1 : 0);
    EXPECT_EQ(result.out, k.out);
    EXPECT_TRUE(result.errors.empty());
  }
}

// A pattern that matches the empty text finds it in an empty file, as the
// empty literal text does, whichever engine runs; the files after it keep
// their hits.
// An empty file holds no line, as grep and rg count, whichever engine runs;
// the other file's one line holds the empty match.
TEST(CommandLineTest, APatternMatchingTheEmptyTextFindsNoLineInAnEmptyFileWithEveryEngine) {
  test::TempDir dir;
  dir.Write("a.c", "");
  const std::string b = dir.Write("b.c", "x\n");
  for (const char* engine : {"-E", "-P"}) {
    for (const char* pattern : {"^", "$", "z?"}) {
      SCOPED_TRACE(std::string(engine) + " " + pattern);
      const Result list = RunSearch(dir, {engine, "-j1", "-e.c", pattern, dir.Path()});
      EXPECT_EQ(list.status, 0);
      EXPECT_EQ(list.out, b + "\n");
      const Result lines = RunSearch(dir, {engine, "-j1", "-n", "-e.c", pattern, dir.Path()});
      EXPECT_EQ(lines.status, 0);
      EXPECT_EQ(lines.out, b + (pattern[0] == '$' ? ":1:2:x\n" : ":1:1:x\n"));
      EXPECT_TRUE(lines.errors.empty());
    }
  }
}

TEST(CommandLineTest, AFileThePatternIsTooComplexForIsNamedNotCountedAsNoHit) {
  test::TempDir dir;
  const std::string hit = dir.Write("hit.c", "x\naaaa\n");
  // Nested repeats that fail only at the line's end: past any match limit.
  const std::string hard = dir.Write("hard.c", "x\n" + std::string(30, 'a') + "b\n");
  const std::string told = "pellora-search: not searched: the pattern is too complex for " + hard;
  for (const char* lines : {"", "-n"}) {
    SCOPED_TRACE(lines);
    Lines args = {"-P", "-e", ".c", "(a+)+$", dir.Path()};
    if (*lines) args.insert(args.begin(), lines);
    const Result both = RunSearch(dir, args);
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.out, *lines ? hit + ":2:1:aaaa\n" : hit + "\n");
    EXPECT_EQ(both.errors, Lines{told});
  }
  // Alone, it is still no "no hit".
  fs::remove(hit);
  const Result alone = RunSearch(dir, {"-P", "-e", ".c", "(a+)+$", dir.Path()});
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.out, "");
  EXPECT_EQ(alone.errors, Lines{told});
}

TEST(CommandLineTest, EveryThreadCountListsTheSameFilesInListOrder) {
  test::TempDir dir;
  const Lines expected = test::MakeHitTree(dir);
  for (const char* threads : {"1", "2", "3", "8"}) {
    const Result r = RunSearch(dir, {"-j", threads, "-e", ".c", "needle", dir.Path()});
    EXPECT_EQ(r.status, 0) << threads;
    EXPECT_EQ(SplitLines(r.out), expected) << threads;
  }
}

// Hits enough that the listing outgrows a pipe's buffer several times over.
class ManyHitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name(80, 'n');
    for (int i = 0; i < 2000; ++i) dir.Write(name + std::to_string(i) + ".c", "a needle\n");
  }
  Lines Args() const { return {"-e", ".c", "needle", dir.Path()}; }

  test::TempDir dir;
};

TEST_F(ManyHitsTest, AFailedWriteGivesStatusTwoAndAMessage) {
  for (const Lines& args : {Args(), Lines{"--help"}}) {
    Result result = RunSearch(dir, args, "/dev/full");
    EXPECT_EQ(result.status, 2) << args[0];
    EXPECT_EQ(result.errors, Lines{"pellora-search: write error: No space left on device"})
        << args[0];
  }
}

TEST_F(ManyHitsTest, AFileThatCannotGrowGivesStatusTwoAndAMessage) {
  // The first block fits, the next does not: a disk that fills midway.
  const std::string outPath = dir.File(".limited");
  Result result;
  {
    test::FileSizeLimit limit(4096);
    result = RunSearch(dir, Args(), outPath);
  }
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.errors, Lines{"pellora-search: write error: File too large"});
  EXPECT_EQ(fs::file_size(outPath), 4096u);
}

// Starts pellora-search with its output into a pipe, read through *reader,
// and its errors into errPath; -1 when it could not be started.
pid_t StartIntoPipe(const Lines& args, const std::string& errPath, FILE** reader) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = StartSearch(args, pipeFds[1], err);
  ::close(pipeFds[1]);
  ::close(err);
  *reader = ::fdopen(pipeFds[0], "r");
  return pid;
}

TEST_F(ManyHitsTest, AReaderThatClosesThePipeEndsTheSearchQuietlyWithStatusTwo) {
  Lines withLines = Args();
  withLines.insert(withLines.begin(), "-n");
  for (const Lines& args : {Args(), withLines}) {
    const std::string errPath = dir.File(".err");
    FILE* reader = nullptr;
    const pid_t pid = StartIntoPipe(args, errPath, &reader);
    ASSERT_GT(pid, 0);
    // Takes the first line and goes, as head -1 does.
    char* line = nullptr;
    std::size_t size = 0;
    EXPECT_GT(::getline(&line, &size, reader), 0);
    std::free(line);
    std::fclose(reader);
    EXPECT_EQ(WaitForExit(pid), 2) << args[0];
    EXPECT_EQ(test::TempDir::Read(errPath), "") << args[0];
  }
}

// The hit lines used to be held until the whole search was over; now each
// file's go out in its turn, so the search is still at the first files when
// the reader sees the first line, and stays there while the reader waits.
TEST(CommandLineTest, HitLinesGoOutWhileTheSearchGoesOn) {
  test::TempDir dir;
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "a needle on a line of fifty bytes or so, and more\n";
  for (int i = 0; i < 40; ++i) dir.Write("f" + std::to_string(100 + i) + ".c", lines);
  FILE* reader = nullptr;
  const pid_t pid =
      StartIntoPipe({"-n", "-j1", "-e.c", "needle", dir.Path()}, dir.File(".err"), &reader);
  ASSERT_GT(pid, 0);
  char* line = nullptr;
  std::size_t size = 0;
  EXPECT_GT(::getline(&line, &size, reader), 0);
  // Far behind the full pipe, the last file has not been read yet.
  const std::string last = dir.File("f139.c");
  fs::remove(last);
  std::size_t count = 1;
  bool sawLast = false;
  for (ssize_t n; (n = ::getline(&line, &size, reader)) > 0; ++count)
    sawLast = sawLast || std::string_view(line, static_cast<std::size_t>(n)).starts_with(last);
  std::free(line);
  std::fclose(reader);
  EXPECT_EQ(WaitForExit(pid), 0);
  EXPECT_FALSE(sawLast);
  EXPECT_EQ(count, 39u * 2000u);
}

TEST(CommandLineTest, SilentRootsAreToldAndGiveStatusTwo) {
  test::TempDir dir;
  fs::create_directory(dir.File("good"));
  dir.Write("good/a.c", "needle");
  const std::string good = dir.File("good"), missing = dir.File("no/such");
  const std::string file = dir.Write("file.c", "needle");
  Result result = RunSearch(dir, {"-e", ".c", "needle", missing, good, "", file});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, good + "/a.c\n");
  EXPECT_EQ(result.errors, (Lines{
                               "pellora-search: " + missing + ": No such file or directory",
                               "pellora-search: : No such file or directory",
                               "pellora-search: " + file + ": Not a directory",
                           }));
  // With no root read at all it is still an error, not the 1 of no hits.
  for (const std::string& root : {missing, std::string()})
    EXPECT_EQ(RunSearch(dir, {"-e", ".c", "needle", root}).status, 2) << root;
}

TEST(TerminalNameTest, ControlBytesAreEscapedAndTheFormReadsBackInAShell) {
  struct Case {
    std::string name;
    bool utf8;
    std::string shown;
  };
  const Case cases[] = {
      {"/src/plain-name_1.c", true, "/src/plain-name_1.c"},
      {"", true, "''"},
      {"a b", true, "'a b'"},
      {"$HOME*", true, "'$HOME*'"},
      {"~x#", true, "'~x#'"},
      {"x~#", true, "x~#"},
      {"it's", true, "\"it's\""},
      {"it's $x", true, "'it'\\''s $x'"},
      {"new\nline", true, "'new'$'\\n''line'"},
      {"\033[31mred", true, "$'\\033''[31mred'"},
      {"del\177", true, "'del'$'\\177'"},
      {"tab\t'", true, "'tab'$'\\t'\\'"},
      {"caf\xc3\xa9", true, "caf\xc3\xa9"},
      {"caf\xc3\xa9", false, "'caf'$'\\303\\251'"},
      {"caf\xe9", true, "'caf'$'\\351'"},
      {"\xc2\x9b"
       "2J",
       true, "$'\\302\\233''2J'"},                   // the C1 control CSI
      {"\xe0\x80\xaf", true, "$'\\340\\200\\257'"},  // an overlong '/'
  };
  for (const Case& c : cases) {
    const std::string shown = QuoteForTerminal(c.name, c.utf8);
    EXPECT_EQ(shown, c.shown) << c.name;
    // A shell (bash: sh may lack $'...') gives the name back, byte for byte.
    Output echoed = RunShell("bash <<'END'\nprintf '%s|\\n' " + shown + "\nEND\n");
    EXPECT_EQ(echoed.status, 0) << shown;
    EXPECT_EQ(echoed.lines, SplitLines(c.name + "|\n")) << shown;
  }
}

// Runs pellora-search with its output on a terminal and gives what the
// terminal received.
std::string RunOnTerminal(const Lines& args, const Lines& env) {
  termios raw{};
  ::cfmakeraw(&raw);  // no LF to CR LF, so the bytes are the program's own
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return "(no terminal)";
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  int err = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = StartSearch(args, slave, err, env);
  ::close(slave);
  ::close(err);
  std::string text;
  char buffer[4096];
  // Ends with EIO once the program has closed the terminal.
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(master);
  if (pid <= 0 || WaitForExit(pid) != 0) return "(failed)";
  return text;
}

TEST(CommandLineTest, NamesReachATerminalEscapedAndAFileByteForByte) {
  test::TempDir dir;
  const std::string root = dir.Path();
  ASSERT_EQ(
      root.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-_."),
      std::string::npos);
  const Lines names = {"new\nline.c", "esc\033]0;title\a.c", "del\177.c", "caf\xc3\xa9.c"};
  for (const std::string& name : names) dir.Write(name, "needle");
  const Lines args = {"-e", ".c", "needle", root};

  Result toFile = RunSearch(dir, args);
  EXPECT_EQ(toFile.status, 0);
  for (const std::string& name : names)
    EXPECT_NE(toFile.out.find(root + "/" + name + "\n"), std::string::npos) << name;

  struct Locale {
    const char* env;
    const char* cafe;
  } locales[] = {{"LC_ALL=C.UTF-8", "caf\xc3\xa9.c"}, {"LC_ALL=C", "caf'$'\\303\\251''.c'"}};
  for (const Locale& locale : locales) {
    Lines shown = SplitLines(RunOnTerminal(args, {locale.env}));
    std::sort(shown.begin(), shown.end());
    const std::string cafe = locale.cafe;
    Lines expected = {
        "'" + root + "/del'$'\\177''.c'",
        "'" + root + "/esc'$'\\033'']0;title'$'\\a''.c'",
        "'" + root + "/new'$'\\n''line.c'",
        (cafe.back() == '\'' ? "'" : "") + root + "/" + cafe,
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << locale.env;
  }
  // A hit line's path is shown the same way; its text is the file's own.
  dir.Write("tab\tname.c", "a\tneedle\n");
  // A tab in the file reads as the blank of the text.
  EXPECT_EQ(RunOnTerminal({"-n", "-e", ".c", "a needle", root}, {"LC_ALL=C.UTF-8"}),
            "'" + root + "/tab'$'\\t''name.c':1:1:a\tneedle\n");
}

TEST(CommandLineTest, NulEndsKeepANameWithANewlineWholeAndUnquoted) {
  test::TempDir dir;
  const std::string root = dir.Path();
  dir.Write("new\nline.c", "needle");
  dir.Write("plain.c", "needle");
  const Lines args = {"-0", "-e", ".c", "needle", root};
  const std::string expected = root + "/new\nline.c" + '\0' + root + "/plain.c" + '\0';
  Result toFile = RunSearch(dir, args);
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.out, expected);
  // A terminal gets the same bytes: -0 output is for a program, not for reading.
  EXPECT_EQ(RunOnTerminal(args, {"LC_ALL=C.UTF-8"}), expected);
  // With hit lines the NUL byte stands where the colon after the name was.
  Result lines = RunSearch(dir, {"-0", "-n", "-e", ".c", "needle", root});
  EXPECT_EQ(lines.out, root + "/new\nline.c" + '\0' + "1:1:needle\n" + root + "/plain.c" + '\0' +
                           "1:1:needle\n");
}

}  // namespace
}  // namespace pellora
