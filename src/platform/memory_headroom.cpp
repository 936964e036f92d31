#include "platform/memory_headroom.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace pellora {
namespace {

using Bytes = std::optional<std::uint64_t>;

// The whole of a small file of /proc or /sys; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "re")) {
    char chunk[16384];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    std::fclose(f);
  }
  return text;
}

Bytes LeadingNumber(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos || text[at] < '0' || text[at] > '9') return std::nullopt;
  std::uint64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
  }
  return value;
}

// The number of a line that begins with key, as in "Key:   n kB" of
// /proc/meminfo or "key n" of memory.stat.
Bytes Field(const std::string& text, std::string_view key) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    if (at != 0 && text[at - 1] != '\n') continue;
    if (Bytes n = LeadingNumber(std::string_view(text).substr(at + key.size()))) return n;
  }
  return std::nullopt;
}

Bytes KbField(const std::string& text, std::string_view key) {
  Bytes kb = Field(text, key);
  return kb ? Bytes(*kb * 1024) : std::nullopt;
}

// A cgroup's usage less the file cache it could drop at once, which a
// program that has read much (this one, loading a file) is charged with.
Bytes CgroupUsage(const std::string& dir, bool v2) {
  Bytes used =
      LeadingNumber(ReadSmallFile(dir + (v2 ? "memory.current" : "memory.usage_in_bytes")));
  Bytes cache =
      Field(ReadSmallFile(dir + "memory.stat"), v2 ? "inactive_file " : "total_inactive_file ");
  if (used && cache) *used -= std::min(*used, *cache);
  return used;
}

std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> out;
  for (std::size_t at = 0;;) {
    std::size_t end = text.find(by, at);
    out.emplace_back(text.substr(at, end - at));
    if (end == std::string_view::npos) return out;
    at = end + 1;
  }
}

bool ListHas(std::string_view list, std::string_view item) {
  for (const std::string& s : Split(list, ',')) {
    if (s == item) return true;
  }
  return false;
}

// One memory cgroup hierarchy: its mount and the process's place in it.
struct Hierarchy {
  bool v2;
  std::string cgroup;  // the process's path, from /proc/self/cgroup
  std::string root;    // the part of the hierarchy the mount shows
  std::string mount;
};

std::vector<Hierarchy> MemoryHierarchies(const std::string& root) {
  std::vector<Hierarchy> found;
  std::istringstream groups(ReadSmallFile(root + "/proc/self/cgroup"));
  for (std::string line; std::getline(groups, line);) {
    std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    std::string controllers = line.substr(a + 1, b - a - 1);
    bool v2 = line.compare(0, a, "0") == 0 && controllers.empty();
    if (v2 || ListHas(controllers, "memory")) found.push_back({v2, line.substr(b + 1), {}, {}});
  }
  std::istringstream mounts(ReadSmallFile(root + "/proc/self/mountinfo"));
  for (std::string line; std::getline(mounts, line);) {
    std::vector<std::string> f = Split(line, ' ');
    auto dash = std::find(f.begin(), f.end(), "-");
    if (f.size() < 5 || f.end() - dash < 4) continue;
    bool v2 = dash[1] == "cgroup2";
    if (!v2 && !(dash[1] == "cgroup" && ListHas(dash[3], "memory"))) continue;
    for (Hierarchy& h : found)
      if (h.v2 == v2 && h.mount.empty()) {
        h.root = f[3];
        h.mount = root + f[4];
      }
  }
  return found;
}

// What the cgroup and each of its ancestors up to the mount leave.
std::uint64_t CgroupRoom(const Hierarchy& h) {
  std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
  if (h.mount.empty()) return room;
  // The process's cgroup below the mount; a mount that shows only a part
  // of the hierarchy (a container's) may not show the process's path at all.
  std::string below;
  std::string_view root = h.root;
  if (root == "/") root = {};
  if (h.cgroup.starts_with(root) &&
      (h.cgroup.size() == root.size() || h.cgroup[root.size()] == '/'))
    below = h.cgroup.substr(root.size());
  while (!below.empty() && below.back() == '/') below.pop_back();
  const std::vector<const char*> limits =
      h.v2 ? std::vector{"memory.max", "memory.high"} : std::vector{"memory.limit_in_bytes"};
  for (;;) {
    std::string dir = h.mount + below + "/";
    Bytes used = CgroupUsage(dir, h.v2);
    for (const char* name : limits) {
      Bytes limit = LeadingNumber(ReadSmallFile(dir + name));
      if (limit && used) room = std::min(room, *limit > *used ? *limit - *used : 0);
    }
    if (below.empty()) return room;
    below.erase(below.rfind('/'));
  }
}

}  // namespace

std::size_t MemoryHeadroom(const std::string& root) {
  std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
  if (Bytes available = KbField(ReadSmallFile(root + "/proc/meminfo"), "MemAvailable:"))
    room = *available;
  for (const Hierarchy& h : MemoryHierarchies(root)) room = std::min(room, CgroupRoom(h));
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    Bytes mapped = KbField(ReadSmallFile(root + "/proc/self/status"), "VmSize:");
    std::uint64_t cap = limit.rlim_cur;
    if (mapped) room = std::min(room, cap > *mapped ? cap - *mapped : 0);
  }
  return static_cast<std::size_t>(std::min<std::uint64_t>(room, SIZE_MAX));
}

}  // namespace pellora
