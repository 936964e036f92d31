/*
 * Generates one large text file and times pellora-search and rg on it with a pattern that its text
 * can never match. The constructor writes the file, Agrees checks that both searchers list
 * nothing, Figure times them in turn, and the destructor removes the file. An empty m_file carries
 * a failed write through all of these, so the later steps give up without running a search.
 */
#include "regex_huge_figure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>

#include "peer_answers.h"
#include "platform/file_io.h"
#include "process.h"
#include "scratch_dir.h"
#include "search_runs.h"

namespace pellora::bench {
namespace {

constexpr double kTarget = 0.5;
constexpr std::uint64_t kBytes = std::uint64_t{1} << 30;
constexpr const char* kName = "regex_huge_file_absent";
// Words of five letters and numbers of one or two digits abound, so the
// engine keeps half a match in hand, yet a number of three never comes.
constexpr const char* kPattern = R"(\w{5}\s+\d{3,}\s+\w{5})";

// WriteText picks from these with a literal 18, the number of entries; keep the two in step.
const char* const kWords[] = {"the",   "search", "Engine", "reads", "every",  "LINE",
                              "of",    "text",   "while",  "large", "files",  "wait",
                              "Mutex", "and",    "lock",   "a",     "buffer", "count"};

// Prose-like lines of words, punctuation and small numbers, 4 MiB of them,
// written again and again; synced, so that no write-back runs beside the
// timing.
bool WriteText(const std::string& path) {
  // A fixed seed, and mt19937's sequence is set by the standard, so every run draws the same
  // numbers.
  std::mt19937 random(4711);
  std::string block;
  while (block.size() < (std::size_t{4} << 20)) {
    for (unsigned w = 4 + random() % 10; w > 0; --w) {
      // Numbers run from 0 to 99 and a blank or a comma follows each, so three digits never stand
      // together and the pattern's \d{3,} cannot match.
      block += random() % 9 == 0 ? std::to_string(random() % 100) : kWords[random() % 18];
      block += random() % 7 == 0 ? ", " : " ";
    }
    // Both separators end in a blank, which the full stop replaces: "wait " becomes "wait."
    block.back() = '.';
    block += '\n';
  }
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  bool written = static_cast<bool>(fd);
  // Only whole blocks are written. Each is 4 MiB plus at most part of a line, so 256 of them reach
  // kBytes and the file ends slightly above 1 GiB.
  for (std::uint64_t n = 0; written && n < kBytes; n += block.size())
    written = WriteFull(fd.Get(), block.data(), block.size());
  return written && ::fsync(fd.Get()) == 0;
}

Command Rg(const std::string& file) {
  return {{"rg", "-l", "-i", "-a", "--no-ignore", "-e", kPattern, file}};
}

// Takes the directory and finds the file by its .txt extension, while rg is given the file's own
// path.
Command Ours(const SearchOptions& o) {
  return {{o.pellora, "-E", "-e", ".txt", kPattern, o.roots.front()}};
}

}  // namespace

HugeRegexFile::HugeRegexFile(const SearchOptions& o) : m_options(o) {
  const std::string dir = ScratchPath("huge-regex");
  // Only this copy of the options gets the new root; the caller's roots stay as they were.
  m_options.roots = {dir};
  const std::string file = dir + "/huge.txt";
  if (::mkdir(dir.c_str(), 0700) == 0 && WriteText(file)) m_file = file;
}

HugeRegexFile::~HugeRegexFile() {
  if (!m_file.empty()) std::remove(m_file.c_str());
}

bool HugeRegexFile::Agrees() const {
  if (m_file.empty()) return false;
  std::set<std::string> ours, theirs;
  if (!ListedPaths(Ours(m_options), &ours) || !ListedPaths(Rg(m_file), &theirs)) {
    Report::Note(std::string(kName) + ": a run for the answer check failed");
    return false;
  }
  // Equal answers are not enough: if both listed the file they would agree, yet the pattern would
  // have matched.
  return LinesAgree(kName, ours, theirs, "files") && ours.empty();
}

void HugeRegexFile::Figure(Report& report, bool agreed) const {
  if (m_file.empty()) {
    report.Failed(kName, "s", kTarget, "the 1 GiB file could not be written");
    return;
  }
  const auto t = Alternate(m_options.runs, m_file, {Timed(Ours(m_options)), Timed(Rg(m_file))});
  PeerRatio(report, kName, t, kTarget, agreed);
}

}  // namespace pellora::bench
