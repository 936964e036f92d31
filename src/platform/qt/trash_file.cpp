#include "platform/qt/trash_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/file_io.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivate = 0700;

// $XDG_DATA_HOME, or its default under the home directory.
std::string DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : "/";
  }
  return std::string(home) + "/.local/share";
}

std::string ParentOf(const std::string& path) {
  const std::string parent = fs::path(path).parent_path().native();
  return parent.empty() ? "." : parent;
}

// The device of path or, while it is not there yet, of the nearest directory above it.
bool NearestDevice(const std::string& path, dev_t* device) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    *device = st.st_dev;
    return true;
  }
  const std::string parent = ParentOf(path);
  return errno == ENOENT && parent != path && NearestDevice(parent, device);
}

// With make, the directory and those above it are made; without, whether
// it is there to write in or could be made.
bool Ready(const std::string& dir, bool make) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    // The effective rights: a program running as root without them is refused.
    return S_ISDIR(st.st_mode) && ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  }
  const std::string parent = ParentOf(dir);
  if (errno != ENOENT || parent == dir || !Ready(parent, make)) return false;
  return !make || ::mkdir(dir.c_str(), kPrivate) == 0 || errno == EEXIST;
}

// A trash directory of this user: no link, owned by the user, with its two parts.
bool UsableTrash(const std::string& dir, bool make) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) == 0 && (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()))
    return false;
  return Ready(dir + "/files", make) && Ready(dir + "/info", make);
}

bool IsDirectoryOn(const std::string& dir, dev_t device) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == device;
}

// The top directory of the file system that holds dir.
std::string MountTop(const std::string& dir, dev_t device) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(dir.c_str(), nullptr), &std::free);
  fs::path top(real ? real.get() : dir);
  while (top.has_relative_path() && IsDirectoryOn(top.parent_path().native(), device))
    top = top.parent_path();
  return top.native();
}

// A trash, and the top of its file system when it is not the user's own.
struct Trash {
  std::string dir;
  std::string top;
};

// The trash of the file system the directory entry path is on (a link's own,
// not its target's). The root of the system has none of a user's.
std::optional<Trash> FindTrash(const std::string& path, dev_t device, bool make) {
  const std::string home = DataHome() + "/Trash";
  dev_t homeDevice = 0;
  if (NearestDevice(home, &homeDevice) && homeDevice == device) {
    if (UsableTrash(home, make) && (!make || IsDirectoryOn(home + "/files", device)))
      return Trash{home, {}};
    return std::nullopt;
  }
  const std::string top = MountTop(ParentOf(path), device);
  if (top == "/") return std::nullopt;
  std::string dir = TopDirectoryTrash(top, make);
  if (dir.empty() || (make && !IsDirectoryOn(dir + "/files", device))) return std::nullopt;
  return Trash{dir, top};
}

// Where the file was, as its trash records it: absolute in the user's own
// trash, relative to the top of the file system in another.
std::string OriginalPath(const std::string& path, const std::string& top) {
  std::unique_ptr<char, decltype(&std::free)> dir(::realpath(ParentOf(path).c_str(), nullptr),
                                                  &std::free);
  std::string full = dir ? std::string(dir.get()) : fs::absolute(ParentOf(path)).native();
  if (full.back() != '/') full += '/';
  full += fs::path(path).filename().native();
  if (!top.empty() && full.compare(0, top.size() + 1, top + "/") == 0)
    return full.substr(top.size() + 1);
  return full;
}

// The path as a URL writes it: every byte but the unreserved ones and '/' as %XX.
std::string Escaped(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alnum = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9');
    if (alnum || (byte != 0 && std::strchr("/-_.!~*'()", c) != nullptr)) {
      out += c;
      continue;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

std::string TrashInfo(const std::string& original) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char date[32] = "";
  if (::localtime_r(&now, &local)) std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + Escaped(original) + "\nDeletionDate=" + date + "\n";
}

// The n-th name tried for a file in the trash: name, then a.2.txt, a.3.txt.
std::string NumberedName(const std::string& name, int n) {
  if (n == 1) return name;
  const std::size_t dot = name.rfind('.');
  const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
  return name.substr(0, stem) + "." + std::to_string(n) + name.substr(stem);
}

// Claims a name in the trash by making its info file; empty when none is free.
std::string ClaimName(const Trash& trash, const std::string& name, const std::string& info) {
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = NumberedName(name, n);
    const std::string infoPath = trash.dir + "/info/" + candidate + ".trashinfo";
    UniqueFd fd(::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd) {
      if (errno == EEXIST) continue;
      return {};
    }
    struct stat st {};
    const bool taken = ::lstat((trash.dir + "/files/" + candidate).c_str(), &st) == 0;
    if (taken || !WriteFull(fd.Get(), info.data(), info.size())) {
      const int error = errno;
      ::unlink(infoPath.c_str());
      if (taken) continue;
      errno = error;
      return {};
    }
    return candidate;
  }
  errno = EEXIST;
  return {};
}

DeleteOutcome MoveToTrash(const std::string& path, const Trash& trash) {
  const std::string name = fs::path(path).filename().native();
  const std::string claimed = ClaimName(trash, name, TrashInfo(OriginalPath(path, trash.top)));
  if (claimed.empty()) return {false, false, std::strerror(errno)};
  if (::rename(path.c_str(), (trash.dir + "/files/" + claimed).c_str()) == 0)
    return {true, true, {}};
  const int error = errno;
  ::unlink((trash.dir + "/info/" + claimed + ".trashinfo").c_str());
  return {false, false, std::strerror(error)};
}

}  // namespace

std::string TopDirectoryTrash(const std::string& topdir, bool make) {
  const std::string uid = std::to_string(::getuid());
  struct stat shared {};
  const std::string sharedDir = topdir + "/.Trash";
  if (::lstat(sharedDir.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
      (shared.st_mode & S_ISVTX) != 0 && UsableTrash(sharedDir + "/" + uid, make))
    return sharedDir + "/" + uid;
  const std::string own = topdir + "/.Trash-" + uid;
  return UsableTrash(own, make) ? own : std::string();
}

DeleteOutcome DeleteToTrash(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {false, false, std::strerror(errno)};
  if (const std::optional<Trash> trash = FindTrash(path, st.st_dev, true))
    return MoveToTrash(path, *trash);
  if (::unlink(path.c_str()) == 0) return {true, false, {}};
  return {false, false, std::strerror(errno)};
}

bool GoesToTrash(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && FindTrash(path, st.st_dev, false).has_value();
}

}  // namespace pellora
