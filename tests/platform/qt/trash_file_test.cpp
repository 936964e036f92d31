/*
 * Deletes real files and links and checks where they end up: in the user's trash, in a trash at
 * the top of a file system, or removed outright. The tests place the user's trash by pointing HOME
 * and XDG_DATA_HOME at directories of their own, which has to happen before DeleteToTrash is
 * called. Where a second file system is needed they use /dev/shm, and skip if it is absent or
 * shares a device with the temporary directory.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest/QtTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/trash_file.h"
#include "support/temp_dir.h"
#include "support/written_files.h"

using namespace pellora;

namespace {

// Returns 0 when the path cannot be examined. Two missing paths would therefore compare equal, so
// callers test for 0 before they compare devices.
dev_t DeviceOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// A directory of the test's own on another file system than the temporary
// one, removed afterwards; empty where there is none to make.
class ElsewhereDir {
 public:
  explicit ElsewhereDir(const std::string& near) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/dev/shm/pellora-link-XXXXXX";
    // mkdtemp comes last in the condition, so no directory is made unless /dev/shm is on another
    // device. Otherwise m_path stays empty, which callers read as a reason to skip.
    if (DeviceOf("/dev/shm") != 0 && DeviceOf("/dev/shm") != DeviceOf(near) && ::mkdtemp(pattern))
      m_path = pattern;
  }
  ~ElsewhereDir() {
    std::error_code ec;
    // The overload with an error code does not report failures by throwing, which would end the
    // program from a destructor.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace

// Deleting to the desktop's trash, and what happens where no trash can take a file.
class TrashFileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fileWithoutATrashOnItsFileSystemIsRemoved();
  void linkGoesToTheTrashOfItsOwnFileSystem_data();
  void linkGoesToTheTrashOfItsOwnFileSystem();
  void trashKeepsEachNameAndWhereItWas();
  void topDirectoryTrashFollowsTheSharedTrashRules();
};

void TrashFileTest::fileWithoutATrashOnItsFileSystemIsRemoved() {
  test::TempDir dir;
  // The user's trash on a file system of its own: the toolkit cannot move
  // the file there, and the file's own file system has no trash either.
  if (DeviceOf("/dev/shm") == 0 || DeviceOf("/dev/shm") == DeviceOf(dir.Path()))
    QSKIP("needs /dev/shm on a file system of its own");
  // If the temporary directory lies on the root file system, a trash already at its top could take
  // the file, and the outright removal expected below would not happen.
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
  // is_empty sets ec when the directory does not exist, and a trash that was never made counts as
  // empty here.
  const bool trashEmpty = std::filesystem::is_empty(data + "/data/Trash/files", ec) || ec;
  // Cleaned up before the checks, because a failing QVERIFY returns at once and would leave the
  // directory in /dev/shm.
  std::filesystem::remove_all(data, ec);
  QVERIFY(outcome.deleted);
  QVERIFY(!outcome.trashed);
  QVERIFY(!std::filesystem::exists(file));
  QVERIFY(trashEmpty);
  QVERIFY(!missing.deleted);
  QCOMPARE(QString::fromStdString(missing.reason), QStringLiteral("No such file or directory"));
}

void TrashFileTest::linkGoesToTheTrashOfItsOwnFileSystem_data() {
  QTest::addColumn<bool>("elsewhere");
  QTest::newRow("target on the same file system") << false;
  QTest::newRow("target on another file system") << true;
}

void TrashFileTest::linkGoesToTheTrashOfItsOwnFileSystem() {
  QFETCH(bool, elsewhere);
  test::TempDir dir;
  // Only the target moves between the two rows. The link stays in the temporary directory, so the
  // same trash is expected both times.
  ElsewhereDir other(dir.Path());
  if (elsewhere && other.Path().empty()) QSKIP("needs /dev/shm on a file system of its own");
  // The user's trash is not there yet.
  test::ScopedEnv home("HOME", dir.Path()), xdg("XDG_DATA_HOME", dir.File("data"));
  const std::string target =
      elsewhere ? other.Path() + "/target.txt" : dir.Write("target.txt", "kept\n");
  // The stream is a temporary, closed at the end of this statement, so the text is written before
  // the link is deleted.
  if (elsewhere) std::ofstream(target) << "kept\n";
  std::filesystem::create_directory(dir.File("work"));
  // The space in the name shows up as %20 in the Path entry checked below, while the trashed link
  // keeps it as it is.
  const std::string link = dir.File("work/my link.txt");
  std::filesystem::create_symlink(target, link);

  QVERIFY(GoesToTrash(link));
  const DeleteOutcome outcome = DeleteToTrash(link);
  QVERIFY2(outcome.deleted, outcome.reason.c_str());
  QVERIFY(outcome.trashed);
  // is_symlink looks at the link itself; exists would follow it to the target, and so could not
  // tell a dangling link from a missing one.
  QVERIFY(!std::filesystem::is_symlink(link));
  const std::string trashed = dir.File("data/Trash/files/my link.txt");
  QVERIFY(std::filesystem::is_symlink(trashed));
  QCOMPARE(std::filesystem::read_symlink(trashed).native(), target);
  QCOMPARE(test::TempDir::Read(target), std::string("kept\n"));
  const std::string info = test::TempDir::Read(dir.File("data/Trash/info/my link.txt.trashinfo"));
  // Only the first digit of the date is compared, since the rest changes with each run.
  QVERIFY2(info.starts_with("[Trash Info]\nPath=" + dir.Path() +
                            "/work/my%20link.txt\n"
                            "DeletionDate=2"),
           info.c_str());
  // Nothing was made beside the target.
  using Entries = std::filesystem::directory_iterator;
  // The one entry is target.txt; a trash made there would raise the count to 2.
  if (elsewhere) QCOMPARE(std::distance(Entries(other.Path()), Entries()), 1);
}

void TrashFileTest::trashKeepsEachNameAndWhereItWas() {
  test::TempDir dir;
  test::ScopedEnv home("HOME", dir.Path()), xdg("XDG_DATA_HOME", dir.File("data"));
  std::filesystem::create_directories(dir.File("a"));
  std::filesystem::create_directories(dir.File("b"));
  // The two files share a name but not their contents, which tells them apart in the trash.
  const std::string first = dir.Write("a/notes.txt", "first"),
                    second = dir.Write("b/notes.txt", "2");
  // The order matters: the first file keeps notes.txt, and the second finds the name taken and
  // becomes notes.2.txt, with the number before the extension.
  QVERIFY(DeleteToTrash(first).trashed);
  QVERIFY(DeleteToTrash(second).trashed);
  QCOMPARE(test::TempDir::Read(dir.File("data/Trash/files/notes.txt")), std::string("first"));
  QCOMPARE(test::TempDir::Read(dir.File("data/Trash/files/notes.2.txt")), std::string("2"));
  const std::string info = test::TempDir::Read(dir.File("data/Trash/info/notes.2.txt.trashinfo"));
  // The info file takes the new name, but its Path still gives the place the file came from.
  QVERIFY2(info.find("\nPath=" + second + "\n") != std::string::npos, info.c_str());
  QCOMPARE(test::StatOf(dir.File("data/Trash")).st_mode & 0777, 0700u);
}

void TrashFileTest::topDirectoryTrashFollowsTheSharedTrashRules() {
  const std::string uid = std::to_string(::getuid());
  const struct {
    const char* name;
    mode_t sharedMode;  // 0: no .Trash; else its mode
    bool sharedIsLink;
    // The part between the top directory and the user id: for id 1000, "/.Trash-" gives
    // .Trash-1000 and "/.Trash/" gives .Trash/1000.
    const char* chosen;
  } cases[] = {
      {"no shared trash", 0, false, "/.Trash-"},
      {"a shared trash with the sticky bit", 01777, false, "/.Trash/"},
      {"a shared trash without it", 0777, false, "/.Trash-"},
      {"a shared trash that is a link", 01777, true, "/.Trash-"},
  };
  for (const auto& c : cases) {
    test::TempDir top;
    if (c.sharedMode != 0) {
      // In the link case the directory behind .Trash does have the sticky bit, so only its being a
      // link can rule it out.
      const std::string real = c.sharedIsLink ? top.File("real") : top.File(".Trash");
      std::filesystem::create_directory(real);
      // Set explicitly, because the mode a new directory gets is cut by the umask.
      QCOMPARE(::chmod(real.c_str(), c.sharedMode), 0);
      if (c.sharedIsLink) std::filesystem::create_directory_symlink(real, top.File(".Trash"));
    }
    const std::string expected = top.Path() + c.chosen + uid;
    // With false the path is returned without being created; with true the same path must come
    // back, now with its files and info directories.
    QCOMPARE(TopDirectoryTrash(top.Path(), false), expected);
    QVERIFY2(!std::filesystem::exists(expected), c.name);  // only looked for
    QCOMPARE(TopDirectoryTrash(top.Path(), true), expected);
    QVERIFY2(std::filesystem::is_directory(expected + "/files"), c.name);
    QVERIFY2(std::filesystem::is_directory(expected + "/info"), c.name);
    QCOMPARE(test::StatOf(expected).st_mode & 0777, 0700u);
  }
  // A trash that is a link is not taken.
  test::TempDir top;
  // The link leads to a directory that exists, so the refusal cannot come from a broken target.
  std::filesystem::create_directory(top.File("elsewhere"));
  std::filesystem::create_directory_symlink(top.File("elsewhere"), top.File(".Trash-" + uid));
  QCOMPARE(TopDirectoryTrash(top.Path(), true), std::string());
}

QTEST_MAIN(TrashFileTest)
#include "trash_file_test.moc"
