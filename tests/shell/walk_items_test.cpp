/*
 * Checks in a shown window which files the extension field picks, and how the paths field names
 * the directories to search and those to leave out. The files made by Put all hold the word
 * "needle", so a file absent from the results was left out for its name or its directory and not
 * for its text. A test lays out its files, sets the working directory where it matters, and only
 * then makes the frame, which takes that directory as its current path. It then types into the
 * option bar and reads either the directory list, after waiting for it, or the results of a search
 * command.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

using Names = std::vector<std::string>;

// Types "needle" as the search text and the extension items.
void TypeNeedle(CMainFrame& frame, const QString& extensions) {
  test::TypeOption(frame, IDC_SEARCH_TEXT, QStringLiteral("needle"));
  test::TypeOption(frame, IDC_EXTENSIONS, extensions);
}

// Writes a file holding the text, making the directories on its way.
void Put(const test::TempDir& dir, const std::string& name) {
  std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
  dir.Write(name, "a needle\n");
}

// The result list shows full paths where the directory list shows bare names, so the expected
// names get the root put before them.
Names Under(const std::string& root, Names names) {
  for (std::string& name : names) name = root + "/" + name;
  return names;
}

}  // namespace

// The '.' extension item, the '!' and quoted items of the paths field, in the window.
class WalkItemsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void dirListShowsFilesWithoutAnExtension();
  void dotStarTakesBareNamesAndOverlappingItemsListEachFileOnce();
  void searchLeavesOutBangItemsAndTakesQuotedPathsWhole();
  void bangItemsAloneWalkNothingAndHoldForTheCurrentDirectory();
  void aCurrentPathWithABlankIsShownInQuotes();
};

// "." picks names that hold no dot at all. "foo." and ".profile" have one, at the end or at the
// front, and subdir is a directory, so none of the three is listed.
void WalkItemsTest::dirListShowsFilesWithoutAnExtension() {
  test::FrameFixture fx;
  for (const char* name : {"Makefile", "README", "a.c", "foo.", ".profile"})
    Put(fx.dir, std::string("here/") + name);
  std::filesystem::create_directories(fx.dir.File("here/subdir"));
  // Set before the frame is made, since the frame starts in the working directory.
  test::ScopedCwd cwd(fx.dir.File("here"));
  CMainFrame& frame = fx.MakeShown();

  test::TypeOption(frame, IDC_EXTENSIONS, QStringLiteral("."));
  // The list is filled some time after the text changes, so it can't be read at once.
  test::WaitForDirList(frame);
  QCOMPARE(test::ListTexts(frame.DirList()), (Names{"Makefile", "README"}));
  test::TypeOption(frame, IDC_EXTENSIONS, QStringLiteral(".c; ."));
  test::WaitForDirList(frame);
  // The names are sorted without regard to case: "a.c" comes before "Makefile", where plain byte
  // order would put the capitals first.
  QCOMPARE(test::ListTexts(frame.DirList()), (Names{"a.c", "Makefile", "README"}));
  // "*." keeps its meaning: names that end in a dot.
  test::TypeOption(frame, IDC_EXTENSIONS, QStringLiteral("*."));
  test::WaitForDirList(frame);
  QCOMPARE(test::ListTexts(frame.DirList()), (Names{"foo."}));
}

void WalkItemsTest::dotStarTakesBareNamesAndOverlappingItemsListEachFileOnce() {
  test::FrameFixture fx;
  for (const char* name : {"Makefile", "README", "a.c", "b.h", "foo."})
    Put(fx.dir, std::string("here/") + name);
  const std::string here = fx.dir.File("here");
  test::ScopedCwd cwd(here);
  CMainFrame& frame = fx.MakeShown();
  const Names all{"a.c", "b.h", "foo.", "Makefile", "README"};

  // The second set matches b.h three times over, by .h, .* and .H, and the count in the status bar
  // must still be 5.
  for (const QString& items : {QStringLiteral(".*"), QStringLiteral(".h;.*;.H")}) {
    TypeNeedle(frame, items);
    test::WaitForDirList(frame);
    QCOMPARE(test::ListTexts(frame.DirList()), all);
    QVERIFY(frame.ExecuteCommand(ID_SEARCH_CURRENT_DIR));
    // Read without waiting, as the search is done when the command returns.
    QCOMPARE(test::ListTexts(frame.ResultList()), Under(here, all));
    QCOMPARE(frame.StatusMeter()->PaneText(0), QStringLiteral("5 files hold 'needle'"));
  }
  // Without ".*" to cover it, this shows that extensions ignore case and that two items for the
  // same file give one result.
  TypeNeedle(frame, QStringLiteral(".h;.H"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_CURRENT_DIR));
  QCOMPARE(test::ListTexts(frame.ResultList()), Under(here, {"b.h"}));
}

void WalkItemsTest::searchLeavesOutBangItemsAndTakesQuotedPathsWhole() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  // My/g.txt is there to be found if the quoted path were split at its blank. Sub/Build differs
  // from the left-out build in case alone.
  for (const char* name : {"My Notes/a.txt", "My Notes/README", "My Notes/build/b.txt",
                           "My Notes/Sub/node_modules/c.txt", "My Notes/Sub/Build/d.txt",
                           "other/e.txt", "other/x.cache/f.txt", "My/g.txt", "Notes/h.txt"})
    Put(fx.dir, "root/" + std::string(name));
  CMainFrame& frame = fx.MakeShown();
  // Blank, comma, semicolon and bar all separate items. "!build" drops the directory of that exact
  // case, so Build stays; "!node_modules/" works with its slash and below a root's first level;
  // "!*.cache" takes a pattern and drops x.cache.
  const QString paths = QStringLiteral("\"%1/My Notes\"; !build, !node_modules/ %1/other|!*.cache")
                            .arg(QString::fromStdString(root));
  test::TypeOption(frame, IDC_PATHS, paths);
  // The "." item is what lets README into the results.
  TypeNeedle(frame, QStringLiteral(".txt;."));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QCOMPARE(test::ListTexts(frame.ResultList()),
           Under(root,
                 {"My Notes/a.txt", "My Notes/README", "My Notes/Sub/Build/d.txt", "other/e.txt"}));
}

void WalkItemsTest::bangItemsAloneWalkNothingAndHoldForTheCurrentDirectory() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  Put(fx.dir, "root/top.txt");
  Put(fx.dir, "root/build/low.txt");
  test::ScopedCwd cwd(root);
  CMainFrame& frame = fx.MakeShown();
  TypeNeedle(frame, QStringLiteral(".txt"));
  // An item with "!" takes directories away and never adds a root, so this field names nothing to
  // search.
  test::TypeOption(frame, IDC_PATHS, QStringLiteral("!build"));

  // The current file's directory (here the working one) leaves build out too.
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_CURRENT_DIR));
  QCOMPARE(test::ListTexts(frame.ResultList()), Under(root, {"top.txt"}));
  // With no root in the field the results are cleared and nothing is walked.
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QVERIFY(test::ListTexts(frame.ResultList()).empty());
  // Enter in the search text then searches the current file's directory.
  frame.activateWindow();
  // Key presses need a focused field, and a field gets the focus only in an active window.
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  QLineEdit* text = frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->lineEdit();
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Return);
  QCOMPARE(test::ListTexts(frame.ResultList()), Under(root, {"top.txt"}));
}

void WalkItemsTest::aCurrentPathWithABlankIsShownInQuotes() {
  test::FrameFixture fx;
  const std::string dir = fx.dir.File("My Notes");
  Put(fx.dir, "My Notes/a.txt");
  // A decoy: were the shown path split at its blank, the search would start in "My" and find this
  // file.
  Put(fx.dir, "My/b.txt");
  test::ScopedCwd cwd(dir);
  CMainFrame& frame = fx.MakeShown();
  // The quotes enclose the closing slash as well, which makes the whole path one item.
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(),
           QStringLiteral("\"%1/\"").arg(QString::fromStdString(dir)));
  TypeNeedle(frame, QStringLiteral(".txt"));
  // The field is left as the frame filled it, so this shows that the frame can read back the path
  // it wrote itself.
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QCOMPARE(test::ListTexts(frame.ResultList()), Under(dir, {"a.txt"}));
}

QTEST_MAIN(WalkItemsTest)
#include "walk_items_test.moc"
