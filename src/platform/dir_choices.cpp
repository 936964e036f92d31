/*
 * Lists directories for the user to choose from. For roots, ChoosableRoots reads the mount table
 * and HOME and hands both to RootsFrom, which takes its mount points from MountPoints, gives each
 * path a final slash, removes duplicates and sorts. MountPoints and RootsFrom work on the text
 * passed in and read no files themselves. Subdirectories scans one directory and sorts with the
 * same ListTextLess.
 */
#include "platform/dir_choices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/list_order.h"

namespace pellora {

namespace {

// File systems with no volume behind them: nothing a user would pick as a root.
constexpr std::string_view kVirtual[] = {
    "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",
    "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
    "mqueue",     "nsfs",        "proc",     "pstore",   "ramfs",   "rpc_pipefs",
    "securityfs", "selinuxfs",   "sysfs",    "tmpfs",    "tracefs"};

bool IsVirtual(std::string_view type) {
  return std::find(std::begin(kVirtual), std::end(kVirtual), type) != std::end(kVirtual);
}

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

// The blank-separated fields of one line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  return fields;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

// A failure stays empty, because WithSlash would turn it into "/", a real directory.
std::string WorkingDirectory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).native();
  return dir.empty() ? dir : WithSlash(std::move(dir));
}

std::vector<std::string> Subdirectories(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code the iterator does not throw on a failed open or step; the loop ends and the
  // names found so far are kept.
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().native();
    if (name.empty() || name.front() == '.') continue;
    // A separate error code, so that an entry that cannot be examined is skipped without ending
    // the scan.
    std::error_code statEc;
    if (it->is_directory(statEc)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  return names;
}

std::string UnescapeMountField(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // An escape needs three octal digits after the backslash; anything else is copied as it
    // stands. For \040 the sum is 0 * 64 + 4 * 8 + 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<std::string> MountPoints(std::string_view mounts) {
  std::vector<std::string> points;
  while (!mounts.empty()) {
    std::size_t eol = mounts.find('\n');
    std::string_view line = mounts.substr(0, eol);
    // The last line may lack a newline; emptying the view then ends the loop.
    mounts = eol == std::string_view::npos ? std::string_view() : mounts.substr(eol + 1);
    std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 3 || IsVirtual(fields[2])) continue;
    // Unescaping must follow the split into fields, or a blank in a mount point's name would cut
    // it in two.
    std::string point = UnescapeMountField(fields[1]);
    if (!point.empty() && point.front() == '/') points.push_back(std::move(point));
  }
  return points;
}

std::vector<std::string> RootsFrom(const std::string& home, std::string_view mounts) {
  // The slash is added before insertion, so "/home" and "/home/" count as one root.
  std::set<std::string> unique{"/"};
  if (!home.empty()) unique.insert(WithSlash(home));
  for (std::string& point : MountPoints(mounts)) unique.insert(WithSlash(std::move(point)));
  std::vector<std::string> roots(unique.begin(), unique.end());
  // The set holds byte order, so the list is sorted again to ignore case.
  std::sort(roots.begin(), roots.end(),
            [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
  return roots;
}

std::vector<std::string> ChoosableRoots() {
  std::ifstream in("/proc/self/mounts", std::ios::binary);
  std::string mounts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* home = std::getenv("HOME");
  return RootsFrom(home ? home : "", mounts);
}

}  // namespace pellora
