#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest/QtTest>
#include <filesystem>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"
#include "platform/qt/desktop.h"
#include "platform/qt/path_text.h"
#include "shell/result_actions.h"
#include "shell/result_tips.h"
#include "shell/search_outcome.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// Notes what would have been handed to the desktop.
class RecordingDesktop final : public IDesktop {
 public:
  // False stands for a desktop with no application set for the URL. Nothing is noted then, so a
  // refused request leaves the list empty.
  bool OpenUrl(const QUrl& url) override {
    if (!opener) return false;
    opened << url;
    return true;
  }
  // False stands for a desktop without a file manager, which makes the frame fall back to OpenUrl
  // with the folder.
  bool ShowItems(const QList<QUrl>& files) override {
    if (!fileManager) return false;
    shown << files;
    return true;
  }
  bool fileManager = true;
  bool opener = true;  // an application is set to open files and folders
  QList<QUrl> opened, shown;
};

// The list pane wraps a toolkit view. Tests need that view because its viewport is where entry
// positions are measured and where tooltip events arrive.
QListView* ResultView(CMainFrame& frame) {
  return frame.ResultList()->findChild<QListView*>();
}

// Through the window, as the desktop delivers it: the toolkit makes the
// context-menu event of a right-click there.
void RightClickEntry(CMainFrame& frame, int row) {
  // EntryPoint answers in viewport coordinates, while the click below goes to the whole window, so
  // the point is mapped to the frame's own origin first.
  const QPoint at =
      ResultView(frame)->viewport()->mapTo(&frame, test::EntryPoint(frame.ResultList(), row));
  // The click is sent to the window, not to a widget, so the frame must have been shown: before
  // that it has no window handle.
  QTest::mouseClick(frame.windowHandle(), Qt::RightButton, {}, at);
}

// Only sets the fields. A search needs its own command afterwards, which lets a test change the
// fields between a search and a look at its results.
void Fill(CMainFrame& frame, const QString& text, const std::string& paths, const QString& ext) {
  test::FillOptions(frame, text, QString::fromStdString(paths), ext);
}

QString StatusText(CMainFrame& frame) {
  return frame.StatusMeter()->PaneText(0);
}

// A file of numbered lines, with "needle" on the lines given.
std::string NumberedLines(int count, std::initializer_list<int> hits) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "line " + std::to_string(i);
    if (std::find(hits.begin(), hits.end(), i) != hits.end()) text += " needle";
    text += "\n";
  }
  return text;
}

}  // namespace

// What the user can do with the results of a search, and what the window
// tells about the search and the files.
class ResultsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aResultOpensAtTheSearchsFirstHit();
  void showFirstHitSwitchAndItsSetting();
  // Qt Test pairs this slot with the test of the same name without "_data": it fills the table
  // first, then the test runs once for each row. Renaming one of the two without the other breaks
  // the pair.
  void entryMenuHandsTheFileToTheDesktop_data();
  void entryMenuHandsTheFileToTheDesktop();
  void copyPathQuotesANameHoldingControlCharacters();
  void entryTipShowsTheFirstHitLines();
  void statusTellsHowTheSearchEnded_data();
  void statusTellsHowTheSearchEnded();
  void statusNamesTheFilesNotSearched();
  void statusTellsWhyAFileDidNotOpen();
  void enterInTheSearchTextSearches_data();
  void enterInTheSearchTextSearches();
};

namespace {

// Large enough for the lists to show every entry of these tests.
CMainFrame& MakeFrame(test::FrameFixture& fx) {
  return fx.MakeShown(QSize(1000, 700));
}

}  // namespace

// The search is made with one text and switch, and the entry is opened after both have changed.
// The line shown must therefore come from what the search kept, not from the fields.
void ResultsTest::aResultOpensAtTheSearchsFirstHit() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  // The first "needle" is inside a longer word: Whole Words skips it.
  fx.dir.Write("root/a.txt", "x needles\n" + NumberedLines(200, {40, 90}));
  // Five numbered lines take indexes 0 to 4, the blank one is 5, and "needle" stands alone on 6,
  // the top line expected further down.
  fx.dir.Write("root/b.txt", NumberedLines(5, {}) + "\nneedle\n");
  CMainFrame& frame = MakeFrame(fx);
  frame.SetOptionCheck(IDC_WHOLE_WORDS, true);
  Fill(frame, QStringLiteral("NEEDLE"), root, QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QCOMPARE(frame.ResultList()->GetListBox()->GetCount(), 2);

  // The fields changed after the search do not change what it found.
  Fill(frame, QStringLiteral("line"), root, QStringLiteral(".txt"));
  frame.SetOptionCheck(IDC_WHOLE_WORDS, false);
  test::ClickEntry(frame.ResultList(), 0);
  CFileView* view = frame.View();
  QCOMPARE(view->GetTopLine(), 41);
  // The find moved the meter; it is cleared, so the status bar shows its texts.
  QCOMPARE(frame.StatusMeter()->Percent(), 0);
  QVERIFY(view->GetMarkText());
  // The mark keeps the text as it was searched for, in capitals, though the file has it in small
  // letters.
  QCOMPARE(*view->GetMarkText(), std::string("NEEDLE"));
  QCOMPARE(view->GetMarkLine(), 41);
  QVERIFY(view->GetMarkRight() > view->GetMarkLeft());

  // Find Next goes on from the hit shown, with the field's text.
  Fill(frame, QStringLiteral("needle"), root, QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_FIND_NEXT));
  QCOMPARE(view->GetTopLine(), 91);

  // Steps back through the history keep the line the file was left at.
  test::ClickEntry(frame.ResultList(), 1);
  QCOMPARE(view->GetTopLine(), 6);
  QVERIFY(frame.ExecuteCommand(ID_PREVIOUS_FILE));
  // The file was opened at 41 and left at 91. Going back must not jump to the first hit again.
  QCOMPARE(view->GetTopLine(), 91);
  QCOMPARE(fx.beep.count, 0);
}

// Checks the switch twice: its effect on opening a result, and its way through the settings file
// into a new frame, once off and once on again.
void ResultsTest::showFirstHitSwitchAndItsSetting() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  fx.dir.Write("root/a.txt", NumberedLines(100, {50}));
  {
    CMainFrame& frame = MakeFrame(fx);
    QVERIFY(frame.ShowFirstHitOn());
    // The state is an optional, so a command that reports no check mark at all would fail here as
    // well as one reported as off.
    QCOMPARE(frame.QueryCommand(ID_VIEW_SHOW_FIRST_HIT).checked, std::optional<bool>(true));
    Fill(frame, QStringLiteral("needle"), root, QStringLiteral(".txt"));
    QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
    // Switched after the search and before the click, so the switch has to be read when the entry
    // is opened.
    QVERIFY(frame.ExecuteCommand(ID_VIEW_SHOW_FIRST_HIT));
    QCOMPARE(frame.QueryCommand(ID_VIEW_SHOW_FIRST_HIT).checked, std::optional<bool>(false));
    test::ClickEntry(frame.ResultList(), 0);
    QCOMPARE(frame.View()->GetTopLine(), 0);
    QVERIFY(!frame.View()->GetMarkText());
    frame.close();
  }
  // The default passed is the opposite of the value wanted, so a missing key fails the test
  // instead of passing by chance. The read at the end does the same with 0 and 1 swapped.
  QCOMPARE(fx.Ini().GetInt("Settings", "ShowFirstHit", 1), 0);
  // The first frame is destroyed before the next is made. The block above ends the reference to
  // it, so nothing is left pointing at the old one.
  fx.frame.reset();
  CMainFrame& again = MakeFrame(fx);
  QVERIFY(!again.ShowFirstHitOn());
  again.ExecuteCommand(ID_VIEW_SHOW_FIRST_HIT);
  again.close();
  QCOMPARE(fx.Ini().GetInt("Settings", "ShowFirstHit", 0), 1);
}

// The action is an index into the menu: 0 opens the file, 1 shows it, 2 copies its path. The two
// flags set how the recording desktop answers, and the other columns say what it must have noted
// or the user been told.
void ResultsTest::entryMenuHandsTheFileToTheDesktop_data() {
  QTest::addColumn<int>("action");
  QTest::addColumn<bool>("fileManager");
  QTest::addColumn<QString>("opened");  // "" for nothing; FILE or DIR
  QTest::addColumn<bool>("shown");
  QTest::addColumn<bool>("opener");
  QTest::addColumn<QString>("told");  // FILE or DIR: no application is set to open it
  QTest::newRow("open with the default application") << 0 << true << "FILE" << false << true << "";
  QTest::newRow("show in the file manager") << 1 << true << "" << true << true << "";
  QTest::newRow("no file manager: the folder opens") << 1 << false << "DIR" << false << true << "";
  QTest::newRow("copy path") << 2 << true << "" << false << true << "";
  QTest::newRow("no application for the file") << 0 << true << "" << false << false << "FILE";
  QTest::newRow("no file manager, no application for the folder")
      << 1 << false << "" << false << false << "DIR";
}

void ResultsTest::entryMenuHandsTheFileToTheDesktop() {
  QFETCH(int, action);
  QFETCH(bool, fileManager);
  QFETCH(QString, opened);
  QFETCH(bool, shown);
  QFETCH(bool, opener);
  QFETCH(QString, told);
  test::FrameFixture fx;
  // A name that is no UTF-8 still names its file in the URL.
  const std::string dir = fx.dir.File("dir");
  std::filesystem::create_directories(dir);
  // The lone byte e9 is not valid UTF-8, and an unescaped # would begin a URL fragment and cut the
  // name short.
  const std::string file = fx.dir.Write("dir/caf\xe9 #1.txt", "needle\n");
  CMainFrame& frame = MakeFrame(fx);
  RecordingDesktop desktop;
  desktop.fileManager = fileManager;
  desktop.opener = opener;
  frame.SetDesktop(&desktop);
  // A known text in the clipboard shows that the actions other than Copy Path leave it alone.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Fill(frame, QStringLiteral("needle"), dir, QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));

  // A right-click opens the entry's menu, not the file.
  RightClickEntry(frame, 0);
  // The menu comes up through the window's event handling, so its arrival is polled for instead of
  // being expected at once.
  QTRY_VERIFY(frame.ResultMenu()->OpenMenu());
  QVERIFY(frame.CurrentFile().empty());
  QCOMPARE(frame.ResultList()->GetListBox()->GetCurSel(), -1);
  QMenu* menu = frame.ResultMenu()->OpenMenu();
  const QList<QAction*> actions = menu->actions();
  QStringList texts;
  for (QAction* a : actions) texts << a->text();
  QCOMPARE(texts,
           (QStringList{"Open With Default Application", "Show in File Manager", "Copy Path"}));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions[action]).center());

  // Encoding works on the bytes of the name, with no detour through text that would lose e9. The
  // slashes are kept, and the last part becomes caf%E9%20%231.txt.
  const QUrl fileUrl =
      QUrl::fromEncoded("file://" + QByteArray::fromStdString(file).toPercentEncoding("/"));
  QCOMPARE(fileUrl.toLocalFile().isEmpty(), false);
  QList<QUrl> wantOpened;
  if (opened == "FILE") wantOpened << fileUrl;
  // Removing the file name leaves ".../dir/", and the flag for the trailing slash makes that
  // ".../dir", the form the frame hands over.
  if (opened == "DIR")
    wantOpened << fileUrl.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
  QCOMPARE(desktop.opened, wantOpened);
  QCOMPARE(desktop.shown, shown ? QList<QUrl>{fileUrl} : QList<QUrl>{});
  QCOMPARE(QGuiApplication::clipboard()->text(),
           action == 2 ? PathText(file) : QStringLiteral("before"));
  QVERIFY(frame.CurrentFile().empty());
  std::vector<std::string> toldTexts;
  if (!told.isEmpty())
    toldTexts.push_back("No application is set to open " + (told == "FILE" ? file : dir));
  QCOMPARE(fx.prompts.Texts(), toldTexts);
}

// A copied path pasted into a shell must not run a command.
void ResultsTest::copyPathQuotesANameHoldingControlCharacters() {
  test::FrameFixture fx;
  CMainFrame& frame = MakeFrame(fx);
  const std::string dir = fx.dir.Path() + "/";
  // Pasted unquoted, the newline would end the first command and the shell would run "echo
  // INJECTED" as the next.
  const std::string evil = dir + "evil\necho INJECTED\n.txt";
  const std::string escape = dir + "red\033[31m.txt";
  for (const std::string& name : {evil, escape}) {
    frame.ResultMenu()->CopyPath(name);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(!copied.contains(QLatin1Char('\n')) && !copied.contains(QChar(0x1b)),
             qPrintable(copied));
    // bash reads the text back as the name, byte for byte.
    QProcess bash;
    // The copied text is placed in a command line as a paste would be, so bash itself undoes the
    // quoting. The name is an argument of printf, not its format, and %s adds no newline to the
    // output.
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), "printf %s " + copied});
    QVERIFY(bash.waitForFinished());
    QCOMPARE(bash.readAllStandardOutput().toStdString(), name);
  }
  // Other names are copied as they are, blanks and shell characters too.
  for (const std::string& name :
       {dir + "plain.txt", dir + "My Notes; $HOME.txt", dir + "caf\xc3\xa9"}) {
    frame.ResultMenu()->CopyPath(name);
    QCOMPARE(QGuiApplication::clipboard()->text(), PathText(name));
  }
}

// A hover starts a read of the file, and TipReady reports the text when that is done. The second
// argument of the signal is the tip.
void ResultsTest::entryTipShowsTheFirstHitLines() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  fx.dir.Write("root/a.txt", NumberedLines(20, {3, 7, 8, 15}));
  const std::string gone = fx.dir.Write("root/b.txt", "needle <b>here</b>\n");
  CMainFrame& frame = MakeFrame(fx);
  Fill(frame, QStringLiteral("needle"), root, QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  ResultTips* tips = frame.ResultTipsOfList();
  QSignalSpy ready(tips, &ResultTips::TipReady);
  QWidget* viewport = ResultView(frame)->viewport();
  // Sends the tooltip event directly, without waiting for the toolkit's hover delay, and returns
  // when the read has ended, so the signal count can be checked right after.
  auto hover = [&](int row) {
    const QPoint at = test::EntryPoint(frame.ResultList(), row);
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QTRY_VERIFY(!tips->IsReading());
  };

  hover(0);
  QCOMPARE(ready.size(), 1);
  QCOMPARE(ready[0][1].toString(),
           QStringLiteral("4: line 3 needle\n8: line 7 needle\n9: line 8 needle"));
  QVERIFY(QToolTip::isVisible());

  // The file went after the search: no lines, no tip, nothing asked.
  std::filesystem::remove(gone);
  hover(1);
  // The signal comes for a file that cannot be read too, with an empty text, so the count still
  // rises.
  QCOMPARE(ready.size(), 2);
  QCOMPARE(ready[1][1].toString(), QString());
  QTRY_VERIFY(!QToolTip::isVisible());
  QVERIFY(fx.prompts.asked.empty());
  QCOMPARE(fx.beep.count, 0);
}

void ResultsTest::statusTellsHowTheSearchEnded_data() {
  QTest::addColumn<QString>("paths");  // ROOT stands for the tree
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("said");
  QTest::newRow("hits") << "ROOT"
                        << "needle"
                        << "2 files hold 'needle'";
  QTest::newRow("one hit") << "ROOT"
                           << "only"
                           << "1 file holds 'only'";
  QTest::newRow("none") << "ROOT"
                        << "x"
                        << "No file holds 'x'";
  // A number in brackets is a gap in the pattern. When nothing is found, the status line explains
  // it, as the user may have meant a plain bracket.
  QTest::newRow("none with a gap")
      << "ROOT"
      << "argv[1];"
      << "No file holds 'argv[1];' - [1] allows one byte between argv and ;  write \\[ for a "
         "bracket";
  QTest::newRow("none with a wide gap at the end")
      << "ROOT"
      << "x[12]"
      << "No file holds 'x[12]' - [12] allows up to 12 bytes after x  write \\[ for a "
         "bracket";
  // "ne", the two bytes "ed" and "le" make up "needle", so the gap matches in both files. With
  // hits there is no explanation.
  QTest::newRow("a gap that finds") << "ROOT"
                                    << "ne[2]le"
                                    << "2 files hold 'ne[2]le'";
  QTest::newRow("escaped brackets") << "ROOT"
                                    << "argv\\[1];"
                                    << "No file holds 'argv\\[1];'";
  QTest::newRow("root mistyped") << "ROOT/no/such/dir"
                                 << "needle"
                                 << "Cannot read ROOT/no/such/dir";
  // The paths field is split at the blank into two roots. The readable one is still searched, and
  // the other is named after the result.
  QTest::newRow("one root of two") << "ROOT/nope ROOT"
                                   << "needle"
                                   << "2 files hold 'needle' - Cannot read ROOT/nope";
}

void ResultsTest::statusTellsHowTheSearchEnded() {
  QFETCH(QString, paths);
  QFETCH(QString, text);
  QFETCH(QString, said);
  test::FrameFixture fx;
  const QString root = QString::fromStdString(fx.dir.File("root"));
  std::filesystem::create_directories(fx.dir.File("root"));
  fx.dir.Write("root/a.txt", "needle only\n");
  fx.dir.Write("root/b.txt", "needle\n");
  CMainFrame& frame = MakeFrame(fx);
  Fill(frame, text, paths.replace("ROOT", root).toStdString(), QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  // ROOT is replaced in the expected text as well, because the path of the temporary tree differs
  // from run to run.
  QCOMPARE(StatusText(frame), said.replace("ROOT", root));
  // Thousands are set apart, whatever the locale.
  QCOMPARE(SearchOutcomeText({2041, "mutex", {}, false}),
           QStringLiteral("2,041 files hold 'mutex'"));
}

// A file the pattern was too complex for is neither a hit nor a miss: the
// status line names it after the rest, or the first of them and how many
// more. A regular expression has no gap to explain.
void ResultsTest::statusNamesTheFilesNotSearched() {
  const auto outcome = [](int files, bool cancelled, std::string unread,
                          std::vector<std::string> notSearched) {
    // The values go in by position, so a new or moved field in SearchOutcome has to be followed
    // here. The fifth one, true, marks a regular expression: "[3]" in the text then brings no gap
    // explanation, even with no hits.
    return SearchOutcome{files,     "a[3]+", std::move(unread),
                         cancelled, true,    std::move(notSearched)};
  };
  const QString tooComplex = QStringLiteral(" - not searched: the pattern is too complex for ");
  const struct {
    SearchOutcome outcome;
    QString said;
  } cases[] = {
      {outcome(0, false, {}, {}), "No file holds 'a[3]+'"},
      {outcome(2, false, {}, {"/src/a.c"}), "2 files hold 'a[3]+'" + tooComplex + "/src/a.c"},
      {outcome(0, false, {}, {"/src/a.c", "/src/b.c"}),
       "No file holds 'a[3]+'" + tooComplex + "/src/a.c and 1 more file"},
      {outcome(0, true, {}, {"/src/a.c", "/src/b.c", "/x"}),
       "Search cancelled: No file holds 'a[3]+'" + tooComplex + "/src/a.c and 2 more files"},
      {outcome(0, false, "/gone/", {"/src/a.c"}), "Cannot read /gone" + tooComplex + "/src/a.c"},
  };
  // The cases fix the order of the parts: cancelled first, then the result or the unreadable root,
  // then the files not searched. Three such files read as the first "and 2 more files", two as
  // "and 1 more file", and "/gone/" loses its last slash.
  for (const auto& c : cases) QCOMPARE(SearchOutcomeText(c.outcome), c.said);
}

// Both files are found first and spoiled afterwards, so their entries stay in the list and the
// failure comes from opening them.
void ResultsTest::statusTellsWhyAFileDidNotOpen() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  const std::string gone = fx.dir.Write("root/a.txt", "needle\n");
  const std::string locked = fx.dir.Write("root/b.txt", "needle\n");
  CMainFrame& frame = MakeFrame(fx);
  Fill(frame, QStringLiteral("needle"), root, QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  // Closing the viewer is no file that failed to open.
  QVERIFY(frame.DisplayFile(locked, 0, false));
  // The status line is kept to compare with, since closing the file must leave it as it was.
  const QString before = StatusText(frame);
  QVERIFY(frame.ExecuteCommand(ID_CLOSE_FILE));
  QCOMPARE(StatusText(frame), before);
  std::filesystem::remove(gone);
  test::ClickEntry(frame.ResultList(), 0);
  QCOMPARE(StatusText(frame),
           QString::fromStdString("Cannot open " + gone + ": No such file or directory"));
  QCOMPARE(fx.beep.count, 1);
  // As root every file opens; the permission case then proves nothing.
  if (::geteuid() != 0) {
    ::chmod(locked.c_str(), 0);
    // Mode 0 denies reading even to the owner. It need not be restored for the tree to be removed,
    // as deleting a file asks for rights on its folder, not on the file.
    test::ClickEntry(frame.ResultList(), 1);
    QCOMPARE(StatusText(frame),
             QString::fromStdString("Cannot open " + locked + ": Permission denied"));
  }
  QVERIFY(fx.prompts.asked.empty());
}

void ResultsTest::enterInTheSearchTextSearches_data() {
  QTest::addColumn<bool>("withPaths");
  QTest::newRow("the specified paths") << true;
  QTest::newRow("the current file's directory") << false;
}

// Types the text and presses Enter as a user does, then checks by the results which folder was
// searched.
void ResultsTest::enterInTheSearchTextSearches() {
  QFETCH(bool, withPaths);
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root + "/sub");
  const std::string hit = fx.dir.Write("root/sub/hit.txt", "needle\n");
  const std::string current = fx.dir.Write("root/sub/current.txt", "nothing\n");
  fx.dir.Write("root/other.txt", "needle\n");
  CMainFrame& frame = MakeFrame(fx);
  // The current file's directory is root/sub; the specified path is root.
  QVERIFY(frame.DisplayFile(current, 0, false));
  // The text stays empty here, so the "needle" searched for can only come from the keys typed
  // below.
  Fill(frame, QString(), withPaths ? root : std::string(), QStringLiteral(".txt"));
  frame.activateWindow();
  // A widget gets the keyboard focus only when its window is active, so the activation is waited
  // for before setFocus.
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  QLineEdit* edit = frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->lineEdit();
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("needle"));
  QTest::keyClick(edit, Qt::Key_Return);

  QComboBox* search = frame.OptionBar()->Combo(IDC_SEARCH_TEXT);
  // The searched text enters the box's history once.
  QCOMPARE(search->count(), 1);
  QCOMPARE(search->itemText(0), QStringLiteral("needle"));
  CListBox* results = frame.ResultList()->GetListBox();
  // From root both hit.txt and other.txt are found. With no path given only root/sub is searched,
  // which leaves hit.txt.
  QCOMPARE(results->GetCount(), withPaths ? 2 : 1);
  // The entry in the subfolder comes after root/other.txt, so hit.txt is last in both rows of the
  // table.
  QCOMPARE(results->GetText(results->GetCount() - 1), hit);
  QVERIFY(!frame.IsBusy());
}

// The test class is declared in a source file, so the moc output has to be included below for its
// slots to be built in.
QTEST_MAIN(ResultsTest)
#include "results_test.moc"
