#include <sys/stat.h>
#include <unistd.h>

#include <QtTest/QtTest>
#include <filesystem>
#include <string>

#include "platform/qt/trash_file.h"
#include "support/temp_dir.h"
#include "support/written_files.h"

using namespace pellora;

namespace {

dev_t DeviceOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

}  // namespace

// Deleting to the desktop's trash, and what happens where no trash can take a file.
class TrashFileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fileWithoutATrashOnItsFileSystemIsRemoved();
};

void TrashFileTest::fileWithoutATrashOnItsFileSystemIsRemoved() {
  test::TempDir dir;
  // The user's trash on a file system of its own: the toolkit cannot move
  // the file there, and the file's own file system has no trash either.
  if (DeviceOf("/dev/shm") == 0 || DeviceOf("/dev/shm") == DeviceOf(dir.Path()))
    QSKIP("needs /dev/shm on a file system of its own");
  const std::string uid = std::to_string(::getuid());
  if (std::filesystem::exists("/.Trash-" + uid) || std::filesystem::exists("/.Trash/" + uid))
    QSKIP("the root file system has a trash");
  char pattern[] = "/dev/shm/pellora-trash-XXXXXX";
  QVERIFY(::mkdtemp(pattern));
  const std::string data = pattern;
  test::ScopedEnv home("HOME", dir.Path()), xdg("XDG_DATA_HOME", data + "/data");

  const std::string file = dir.Write("a.txt", "x");
  const DeleteOutcome outcome = DeleteToTrash(file);
  // A file that is not there is told, not passed over.
  const DeleteOutcome missing = DeleteToTrash(dir.File("missing.txt"));
  std::error_code ec;
  const bool trashEmpty = std::filesystem::is_empty(data + "/data/Trash/files", ec) || ec;
  std::filesystem::remove_all(data, ec);
  QVERIFY(outcome.deleted);
  QVERIFY(!outcome.trashed);
  QVERIFY(!std::filesystem::exists(file));
  QVERIFY(trashEmpty);
  QVERIFY(!missing.deleted);
  QCOMPARE(QString::fromStdString(missing.reason), QStringLiteral("No such file or directory"));
}

QTEST_MAIN(TrashFileTest)
#include "trash_file_test.moc"
