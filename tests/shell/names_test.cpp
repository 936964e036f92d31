/*
 * Follows file names that are not valid UTF-8 through the main window: the working directory,
 * searches, lists, title, status bar, file dialog and saved settings. Stored names are compared as
 * raw bytes, shown ones as the text PathText makes of those bytes. The two must stay linked, so
 * that choosing a shown name opens the file with the original bytes.
 */
#include <QComboBox>
#include <QFile>
#include <QtTest/QtTest>
#include <filesystem>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "panes/sts_mtr.h"
#include "platform/qt/path_text.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;
using Names = std::vector<std::string>;

namespace {

// A directory whose name is not UTF-8, holding a file whose name is not either.
struct Latin1Tree {
  // The byte E9 is é in Latin-1, but on its own it is not valid UTF-8. Both the directory and one
  // file carry it, so each part of the path is put to the test.
  explicit Latin1Tree(const test::TempDir& dir)
      : root(dir.File("caf\xE9")), file(root + "/caf\xE9.txt") {
    std::filesystem::create_directories(root);
    dir.Write("caf\xE9/caf\xE9.txt", "one needle\ntwo\n");
    dir.Write("caf\xE9/plain.txt", "needle\n");
  }
  // The order matters: members are initialised as declared, and file is built from root.
  std::string root, file;
};

}  // namespace

// File names whose bytes are not UTF-8, from the file system to every place
// that shows or takes them, and back.
class NamesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void startedInALatin1DirectoryBothSearchesFindItsFiles();
  void aLatin1NameShowsAlikeEverywhereAndOpensThatFile();
  void aDialogsLossyNameOpensThatFileAndItsDirectory();
  void savedPathEntriesKeepTheirBytes();
};

void NamesTest::startedInALatin1DirectoryBothSearchesFindItsFiles() {
  test::FrameFixture fx;
  Latin1Tree tree(fx.dir);
  // The working directory is changed before the frame is made, because the frame takes its
  // starting path from it.
  test::ScopedCwd cwd(tree.root);
  CMainFrame& frame = fx.MakeShown();
  const std::string dir = tree.root + "/";
  QCOMPARE(frame.CurrentPath(), dir);
  QCOMPARE(frame.GetOptionText(IDC_PATHS, 1024), dir);
  QCOMPARE(frame.PathWnd()->Text(), PathText(dir));
  test::WaitForDirList(frame);
  QCOMPARE(test::ListTexts(frame.DirList()), (Names{"caf\xE9.txt", "plain.txt"}));

  frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->setEditText(QStringLiteral("needle"));
  for (int command : {ID_SEARCH_PATHS, ID_SEARCH_CURRENT_DIR}) {
    // Emptied before each search, so that the second cannot pass on what the first one found.
    frame.ResultList()->GetListBox()->ResetContent();
    QVERIFY(frame.ExecuteCommand(command));
    QCOMPARE(test::ListTexts(frame.ResultList()), (Names{tree.file, dir + "plain.txt"}));
  }
}

void NamesTest::aLatin1NameShowsAlikeEverywhereAndOpensThatFile() {
  test::FrameFixture fx;
  Latin1Tree tree(fx.dir);
  test::ScopedCwd cwd(tree.root);
  CMainFrame& frame = fx.MakeShown();
  frame.ResultList()->GetListBox()->AddString(tree.file);
  test::WaitForDirList(frame);
  const QString shown = PathText(tree.file);
  // U+FFFD stands for a byte that could not be decoded. Its absence means the shown text has not
  // lost the byte that way.
  QVERIFY(!shown.contains(QChar(0xFFFD)));
  QCOMPARE(test::ShownText(frame.ResultList(), 0), shown);
  QCOMPARE(test::ShownText(frame.DirList(), 0), PathText("caf\xE9.txt"));

  // Picked from either list, the name opens that file and shows as the list shows it.
  for (CListWnd* list : {frame.ResultList(), frame.DirList()}) {
    // Another file is shown first, so the click has to change something on each round. It is
    // written outside the tree and so adds no row to the directory list.
    frame.DisplayFile(fx.dir.Write("other.txt", "x\n"), 0, false);
    test::ClickEntry(list, 0);
    QCOMPARE(frame.CurrentFile(), tree.file);
    QCOMPARE(frame.View()->GetLineCount(), 2);
    QVERIFY2(frame.windowTitle().endsWith(QStringLiteral(" - ") + shown),
             qPrintable(frame.windowTitle()));
    // Brings the status bar up to date before its text is read. The file has two lines and is
    // shown from the top, hence [1/2].
    frame.UpdateCommandUi();
    QCOMPARE(frame.StatusMeter()->PaneText(1), shown + QStringLiteral("[1/2]"));
  }
}

void NamesTest::aDialogsLossyNameOpensThatFileAndItsDirectory() {
  test::FrameFixture fx;
  Latin1Tree tree(fx.dir);
  CMainFrame& frame = fx.MakeShown();
  // Qt's file dialog gives each byte it cannot decode as U+FFFD.
  test::FixedChoice choice(QFile::decodeName(QByteArray::fromStdString(tree.file)));
  // The frame is given a pointer to the local choice, which answers in place of a real dialog and
  // must be alive when Open runs.
  frame.SetFileChooser(&choice);
  test::ScopedCwd back(fx.dir.Path());  // Open moves the working directory; this puts it back
  QVERIFY(frame.ExecuteCommand(ID_FILE_OPEN));
  // The name handed over no longer contains the byte E9, yet the file opened must be the one that
  // has it on disk.
  QCOMPARE(frame.CurrentFile(), tree.file);
  QCOMPARE(frame.View()->GetLineCount(), 2);
  QCOMPARE(frame.CurrentPath(), tree.root + "/");
  QCOMPARE(frame.GetOptionText(IDC_PATHS, 1024), tree.root + "/");
  test::WaitForDirList(frame);
  QCOMPARE(test::ListTexts(frame.DirList()), (Names{"caf\xE9.txt", "plain.txt"}));
}

void NamesTest::savedPathEntriesKeepTheirBytes() {
  test::FrameFixture fx;
  // The same word in two encodings, E9 alone and C3 A9 in UTF-8. They are two different paths and
  // must not be merged or converted into each other.
  test::WriteIni(fx, "[Paths]\nCount=2\nPath1=/srv/caf\xE9/\nPath2=/srv/caf\xC3\xA9/\n");
  CMainFrame& frame = fx.Make();
  QComboBox* paths = frame.OptionBar()->Combo(IDC_PATHS);
  QCOMPARE(paths->itemText(0), PathText("/srv/caf\xE9/"));
  QCOMPARE(paths->itemText(1), QString::fromUtf8("/srv/caf\xC3\xA9/"));
  // Saving writes the entries back from the frame, so the checks below compare bytes that have
  // made the full trip from file to field to file.
  frame.SaveSettings();
  QCOMPARE(fx.Ini().GetString("Paths", "Path1", "", 512), std::string("/srv/caf\xE9/"));
  QCOMPARE(fx.Ini().GetString("Paths", "Path2", "", 512), std::string("/srv/caf\xC3\xA9/"));
}

QTEST_MAIN(NamesTest)
#include "names_test.moc"
