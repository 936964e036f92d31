#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

struct Output {
  int status = -1;
  std::vector<std::string> lines;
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
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.lines.push_back(text.substr(at, end - at));
  return out;
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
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
  };
  for (const char* args : bad) {
    Output out = RunShell(std::string(PELLORA_SEARCH_BIN) + " " + args + " 2>/dev/null");
    EXPECT_EQ(out.status, 2) << args;
    EXPECT_TRUE(out.lines.empty()) << args;
  }
}

TEST(CommandLineTest, ReadsTheSwitchesAndTheOperands) {
  const char* argv[] = {"pellora-search", "-c", "-w",    "--no-deep", "-j", "3", "-e",
                        ".C;.h",          "--", "-text", "/a",        "b/"};
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(12, const_cast<char**>(argv), &line, &error)) << error;
  EXPECT_TRUE(line.criteria.checkCase);
  EXPECT_TRUE(line.wholeWords);
  EXPECT_FALSE(line.deepSearch);
  EXPECT_EQ(line.criteria.threads, 3);
  EXPECT_EQ(line.criteria.extensions, (std::vector<std::string>{".c", ".h"}));
  EXPECT_EQ(line.criteria.text, "-text");
  EXPECT_EQ(line.criteria.roots, (std::vector<std::string>{"/a/", "b/"}));
}

// A tree of words in mixed case, NUL bytes and files the walk must leave out.
void MakeTree(const test::TempDir& dir, unsigned seed) {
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
    for (unsigned n = random() % 400; n > 0; --n) {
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
  Output ours = RunShell(std::string(PELLORA_SEARCH_BIN) + " -e .*  beta " + Quote(root));
  EXPECT_TRUE(std::is_sorted(
      ours.lines.begin(), ours.lines.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return std::tolower(x) < std::tolower(y); });
      }));
}

}  // namespace
}  // namespace pellora
