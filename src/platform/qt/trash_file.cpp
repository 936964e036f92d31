#include "platform/qt/trash_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/qt/path_text.h"

namespace pellora {
namespace {

bool IsDirectoryOn(const std::string& dir, dev_t device) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == device;
}

// The top directory of the file system that holds dir.
std::string MountTop(const std::string& dir, dev_t device) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(dir.c_str(), nullptr), &std::free);
  std::filesystem::path top(real ? real.get() : dir);
  while (top.has_relative_path() && IsDirectoryOn(top.parent_path().native(), device))
    top = top.parent_path();
  return top.native();
}

// Whether one of the trashes the toolkit uses is on the file's own file
// system: the user's, or one at the top of the file's mount. The toolkit has
// made them where it could before it gave up, so none there means no trash.
bool HasTrashFor(const std::string& path) {
  struct stat file {};
  if (::lstat(path.c_str(), &file) != 0) return true;  // the toolkit's failure says why
  const std::string home =
      PathBytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  if (IsDirectoryOn(home + "/Trash/files", file.st_dev)) return true;
  const std::string parent = std::filesystem::path(path).parent_path().native();
  const std::string top = MountTop(parent.empty() ? "." : parent, file.st_dev);
  const std::string uid = std::to_string(::getuid());
  return IsDirectoryOn(top + "/.Trash/" + uid + "/files", file.st_dev) ||
         IsDirectoryOn(top + "/.Trash-" + uid + "/files", file.st_dev);
}

}  // namespace

DeleteOutcome DeleteToTrash(const std::string& path) {
  const QString name = PathText(path);
  // The toolkit turns a name into bytes by its own rule, which may name another file.
  if (QFile::encodeName(name).toStdString() == path) {
    // The toolkit makes the user's trash only inside an existing data directory.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile file(name);
    if (file.moveToTrash()) return {true, true, {}};
    if (HasTrashFor(path)) return {false, false, file.errorString().toStdString()};
  }
  if (::unlink(path.c_str()) == 0) return {true, false, {}};
  return {false, false, std::strerror(errno)};
}

}  // namespace pellora
