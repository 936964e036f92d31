/*
 * Drives the main frame through what the desktop hands it: start arguments, drag and drop events,
 * and queries through Qt's accessibility interfaces. The first test needs no frame and feeds
 * argument lists through ArgumentTexts and ParseStartup. The others build a FrameFixture, call
 * MakeShown, act on the frame, then read the result back from its panes and from the prompts and
 * beeps the fixture records. The working directory belongs to the whole process, so tests that
 * open a path hold a KeepWorkingDirectory to keep one test from disturbing the next.
 */
#include <QAccessible>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QtTest/QtTest>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "search/split_list.h"
#include "shell/startup_request.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// Decodes as UTF-8, so a name with other bytes would be altered here; the test of such a name
// compares std::string instead.
QString Text(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

// A drag of urls entering target and dropped there; true when both were accepted.
bool DragAndDrop(QWidget* target, const QList<QUrl>& urls) {
  // The events keep only a pointer to this object, so it has to outlive both sendEvent calls.
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // sendEvent delivers before it returns, so the answer can be read at once. A target that refuses
  // the enter event gets no drop, as in a real drag.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// fromLocalFile takes care of characters that are special in a URL, such as the blank in "My Docs"
// or the quote in "say \"hi".
QUrl FileUrl(const std::string& path) {
  return QUrl::fromLocalFile(Text(path));
}

// Keeps the test's working directory, which Open and a directory given move.
class KeepWorkingDirectory {
 public:
  // Also runs when a failed check returns early from the test. Declared first there, the object is
  // destroyed last, after the fixture and its frame.
  ~KeepWorkingDirectory() { QDir::setCurrent(m_dir); }

 private:
  // Read when the object is made, so that has to happen before anything moves the directory.
  QString m_dir = QDir::currentPath();
};

}  // namespace

// The command line of the window program, and drops of files and folders.
class DesktopTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void commandLineIsParsed();
  void startupFileOpensAsOpenWould();
  void startupDirectoryBecomesTheCurrentPath();
  void startupPathThatCannotBeShownIsTold();
  void fileDroppedOnTheViewerOpens();
  void folderDroppedOnThePathsFieldIsAdded();
  void otherDropsAreRefused();
  void controlsCarryTheirCaptionsForAssistiveTools();
  void viewerGivesAssistiveToolsTheLinesItShows();
};

void DesktopTest::commandLineIsParsed() {
  using Action = StartupRequest::Action;
  // Each row gives the arguments without the program name. A path of nullopt means that none was
  // given, which the comparison keeps apart from a path that is empty.
  const struct {
    QStringList args;
    Action action;
    std::optional<std::string> path;
    const char* text;  // a part of the text printed
  } cases[] = {
      {{}, Action::kRun, std::nullopt, ""},
      {{QStringLiteral("notes.txt")}, Action::kRun, "notes.txt", ""},
      {{QStringLiteral("--"), QStringLiteral("-odd name")}, Action::kRun, "-odd name", ""},
      {{QStringLiteral("--version")}, Action::kPrint, std::nullopt, "pellora "},
      {{QStringLiteral("--help")}, Action::kPrint, std::nullopt, "[FILE | DIRECTORY]"},
      {{QStringLiteral("a"), QStringLiteral("b")}, Action::kFail, std::nullopt, "Only one"},
      {{QStringLiteral("--bogus")}, Action::kFail, std::nullopt, "bogus"},
  };
  for (const auto& c : cases) {
    const QString where = c.args.join(QLatin1Char(' '));
    // The program name goes first because the parser expects a whole argument list, as main gets
    // it.
    const StartupRequest request = ParseStartup(QStringList{QStringLiteral("pellora")} + c.args);
    QVERIFY2(request.action == c.action, qPrintable(where));
    QVERIFY2(request.path == c.path, qPrintable(where));
    QVERIFY2(request.text.contains(QLatin1String(c.text)), qPrintable(where));
  }
  // A name's bytes survive the parser, UTF-8 or not.
  const char* raw[] = {"pellora", "caf\xe9.txt"};
  // The byte E9 followed by a dot is not valid UTF-8, so a plain decoding would lose it. The
  // comparison is on bytes, which shows that the way through QString and back is lossless.
  const StartupRequest odd = ParseStartup(ArgumentTexts(2, const_cast<char**>(raw)));
  QCOMPARE(odd.path.value_or(""), std::string("caf\xe9.txt"));
  // The toolkit's options are its own, whichever form they take; after "--" a name is a name.
  const struct {
    std::vector<const char*> argv;
    QStringList texts;
  } toolkit[] = {
      {{"pellora", "-platform", "offscreen", "--style=fusion", "-reverse", "a.txt"},
       {"pellora", "a.txt"}},
      {{"pellora", "--display", ":1", "--bogus", "-qwindowtitle", "T", "b"},
       {"pellora", "--bogus", "b"}},
      {{"pellora", "--", "-reverse", "-style"}, {"pellora", "--", "-reverse", "-style"}},
      {{"pellora", "-style"}, {"pellora"}},
      {{"pellora", "-stylish", "-"}, {"pellora", "-stylish", "-"}},
  };
  // In the first row "-platform" takes "offscreen" with it, "--style=fusion" carries its value and
  // "-reverse" has none, so only "a.txt" is left. An unknown "--bogus" stays for the parser to
  // reject, a last "-style" without a value is still dropped, and "-stylish" stays because sharing
  // a beginning with an option is not enough.
  for (const auto& c : toolkit) {
    // The vector holds no null pointer after the last argument, unlike the argv of main, so the
    // reader has to stop by the count.
    const QStringList texts =
        ArgumentTexts(static_cast<int>(c.argv.size()), const_cast<char**>(c.argv.data()));
    QCOMPARE(texts, c.texts);
  }
}

void DesktopTest::startupFileOpensAsOpenWould() {
  KeepWorkingDirectory keep;
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("Docs"));
  const std::string path = fx.dir.Write("Docs/Read Me.txt", "one\ntwo\n");
  CMainFrame& frame = fx.MakeShown();
  frame.OpenStartupPath(path);
  const QString dir = Text(fx.dir.File("Docs/"));
  // The final line feed ends the second line and does not start a third.
  QCOMPARE(frame.View()->GetLineCount(), 2);
  QCOMPARE(Text(frame.CurrentFile()), Text(path));
  QCOMPARE(Text(frame.CurrentPath()), dir);
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(), dir);
  // QDir leaves off the trailing slash that the frame's paths carry, so one is added before
  // comparing.
  QCOMPARE(QDir::currentPath() + QLatin1Char('/'), dir);
  QVERIFY(fx.prompts.asked.empty());
}

void DesktopTest::startupDirectoryBecomesTheCurrentPath() {
  KeepWorkingDirectory keep;
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("Tree"));
  fx.dir.Write("Tree/a.txt", "a\n");
  CMainFrame& frame = fx.MakeShown();
  // Given without a trailing slash; the frame is expected to add it, so "Tree" comes back as
  // "Tree/".
  frame.OpenStartupPath(fx.dir.File("Tree"));
  const QString dir = Text(fx.dir.File("Tree/"));
  QCOMPARE(Text(frame.CurrentPath()), dir);
  QCOMPARE(frame.PathWnd()->Text(), dir);
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(), dir);
  // The list may fill after the call returns, so this keeps running the event loop until a.txt is
  // there or the time is up.
  QTRY_COMPARE(frame.DirList()->GetListBox()->GetCount(), 1);
  QVERIFY(!frame.View()->Document());
  QVERIFY(fx.prompts.asked.empty());
}

void DesktopTest::startupPathThatCannotBeShownIsTold() {
  KeepWorkingDirectory keep;
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  const std::string before = frame.CurrentPath();
  ::mkfifo(fx.dir.File("pipe").c_str(), 0600);
  // One name that does not exist and one that exists but is a pipe. Opening a pipe to read can
  // block until a writer comes, so the frame has to tell the kind of file before it opens it.
  const struct {
    std::string path;
    std::string told;
  } cases[] = {{fx.dir.File("gone.txt"), "Cannot find " + fx.dir.File("gone.txt")},
               {fx.dir.File("pipe"),
                "Cannot open " + fx.dir.File("pipe") + ": it is neither a file nor a directory"}};
  for (const auto& c : cases) {
    // Cleared for each case, so that the check below sees exactly one prompt and it is this case's
    // own.
    fx.prompts.asked.clear();
    frame.OpenStartupPath(c.path);
    QCOMPARE(fx.prompts.Texts(), std::vector<std::string>{c.told});
    QVERIFY(!frame.View()->Document());
    QCOMPARE(frame.CurrentPath(), before);
    QVERIFY(frame.isVisible());
  }
}

void DesktopTest::fileDroppedOnTheViewerOpens() {
  KeepWorkingDirectory keep;
  test::FrameFixture fx;
  const std::string path = fx.dir.Write("dropped.txt", "x\ny\nz\n");
  CMainFrame& frame = fx.MakeShown();
  QVERIFY(DragAndDrop(frame.View()->viewport(),
                      {QUrl(QStringLiteral("https://example.org/a.txt")), FileUrl(path)}));
  // The web address ahead of the file neither spoils the drop nor gets opened. The wait allows for
  // a file that is opened only after the drop event has returned.
  QTRY_COMPARE(frame.View()->GetLineCount(), 3);
  QCOMPARE(Text(frame.CurrentFile()), Text(path));
  QCOMPARE(Text(frame.CurrentPath()), Text(fx.dir.Path() + "/"));

  // Over an edited document the drop asks as Open does; Cancel keeps it.
  const std::string other = fx.dir.Write("other.txt", "o\n");
  // The click selects the first line and the clear command removes it, which leaves two of the
  // three lines and an edited document.
  QTest::mouseClick(frame.View()->viewport(), Qt::LeftButton, {}, QPoint(40, 2));
  QVERIFY(frame.ExecuteCommand(ID_EDIT_CLEAR));
  // Set before the drop, since the prompt takes its answer from here when it comes up.
  fx.prompts.answers = {PromptAnswer::kCancel};
  QVERIFY(DragAndDrop(frame.View()->viewport(), {FileUrl(other)}));
  QTRY_COMPARE(fx.prompts.asked.size(), std::size_t{1});
  QVERIFY(fx.prompts.asked.front().buttons == PromptButtons::kSaveDiscardCancel);
  QCOMPARE(Text(frame.CurrentFile()), Text(path));
  // Still two lines: the edit survives the cancel, and the one-line file was not loaded.
  QCOMPARE(frame.View()->GetLineCount(), 2);
}

void DesktopTest::folderDroppedOnThePathsFieldIsAdded() {
  test::FrameFixture fx;
  for (const char* name : {"src", "inc", "My Docs", "say \"hi"})
    std::filesystem::create_directories(fx.dir.File(name));
  CMainFrame& frame = fx.MakeShown();
  QComboBox* paths = frame.OptionBar()->Combo(IDC_PATHS);
  paths->setEditText(QStringLiteral("/usr/"));
  QVERIFY(
      DragAndDrop(paths->lineEdit(), {FileUrl(fx.dir.File("src")), FileUrl(fx.dir.File("inc"))}));
  // Folders are added after what the field already holds, in the order dropped, each with a
  // trailing slash and "; " in front.
  const QString expected = QStringLiteral("/usr/; ") + Text(fx.dir.File("src/")) +
                           QStringLiteral("; ") + Text(fx.dir.File("inc/"));
  QCOMPARE(paths->currentText(), expected);
  // Again: an item already there is not repeated.
  QVERIFY(DragAndDrop(paths->lineEdit(), {FileUrl(fx.dir.File("src"))}));
  QCOMPARE(paths->currentText(), expected);
  // A name with a blank goes in quotes, so that it stays one item.
  QVERIFY(DragAndDrop(paths->lineEdit(), {FileUrl(fx.dir.File("My Docs"))}));
  const QString quoted =
      expected + QStringLiteral("; \"") + Text(fx.dir.File("My Docs/")) + QStringLiteral("\"");
  QCOMPARE(paths->currentText(), quoted);
  // Reads the field back with the search's own splitter: the quotes are gone and the blank has not
  // split the name.
  QCOMPARE(PathItems(paths->currentText().toStdString()).back(), fx.dir.File("My Docs/"));
  // A quote as well would end the quotes early.
  QVERIFY(DragAndDrop(paths->lineEdit(), {FileUrl(fx.dir.File("say \"hi"))}));
  QCOMPARE(paths->currentText(), quoted);
  // The drop itself is accepted and the folder turned down afterwards, with a beep. A count of one
  // also shows that the repeated folder was skipped silently.
  QCOMPARE(fx.beep.count, 1);
}

void DesktopTest::otherDropsAreRefused() {
  test::FrameFixture fx;
  const std::string file = fx.dir.Write("f.txt", "f\n");
  std::filesystem::create_directories(fx.dir.File("d"));
  ::mkfifo(fx.dir.File("pipe").c_str(), 0600);
  CMainFrame& frame = fx.MakeShown();
  QComboBox* paths = frame.OptionBar()->Combo(IDC_PATHS);
  const QString pathsBefore = paths->currentText();
  // Each target gets something it does not take: the viewer a folder, a pipe, another scheme and a
  // file URL that names a host; the paths field a file and a web address. The URL with a host uses
  // the path of a file that exists here, so only the host can be the reason for refusing it.
  const struct {
    QWidget* target;
    QUrl url;
  } cases[] = {
      {frame.View()->viewport(), FileUrl(fx.dir.File("d"))},
      {frame.View()->viewport(), FileUrl(fx.dir.File("pipe"))},
      {frame.View()->viewport(), QUrl(QStringLiteral("sftp://host/f.txt"))},
      {frame.View()->viewport(), QUrl(QStringLiteral("file://elsewhere") + Text(file))},
      {paths->lineEdit(), FileUrl(file)},
      {paths->lineEdit(), QUrl(QStringLiteral("https://example.org/"))},
  };
  for (const auto& c : cases)
    QVERIFY2(!DragAndDrop(c.target, {c.url}), qPrintable(c.url.toString()));
  // Lets queued events run first, so that an open put off by a refused drop would show in the
  // checks below.
  QTest::qWait(0);
  QVERIFY(!frame.View()->Document());
  QCOMPARE(paths->currentText(), pathsBefore);
}

void DesktopTest::controlsCarryTheirCaptionsForAssistiveTools() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  COptionBar* bar = frame.OptionBar();
  const struct {
    QWidget* widget;
    const char* name;
  } cases[] = {
      {bar->Combo(IDC_SEARCH_TEXT), "Search Text"},
      {bar->Combo(IDC_PATHS), "Paths"},
      {bar->Combo(IDC_EXTENSIONS), "Ext"},
      {bar->Check(IDC_CHECK_CASE), "Check Case"},
      {bar->Check(IDC_DEEP_SEARCH), "Deep Search"},
      {bar->Check(IDC_WHOLE_WORDS), "Whole Words"},
      {bar->Check(IDC_REGEXP), "Regular Expression"},
      {frame.DirList()->GetListBox(), "Directory List"},
      {frame.ResultList()->GetListBox(), "Search List"},
      {frame.PathWnd(), "Current Path"},
      {frame.View(), "File View"},
  };
  for (const auto& c : cases) {
    // Null for anything but a combo box; such a widget is asked for its own name and skips the
    // label check.
    auto* combo = qobject_cast<QComboBox*>(c.widget);
    // A field is named by its label, and its line edit, which takes the focus, by name.
    QWidget* named = combo ? combo->lineEdit() : c.widget;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(named);
    QVERIFY2(iface, c.name);
    QCOMPARE(iface->text(QAccessible::Name), QLatin1String(c.name));
    if (!combo) continue;
    // The relation leads from the combo box to the label beside it. Only the start of the label's
    // text is compared, so the caption may run on after the name.
    const auto labels = QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QVERIFY(labels.front().first->text(QAccessible::Name).startsWith(QLatin1String(c.name)));
  }
  // The path pane draws its path; tools read it from the description.
  QAccessibleInterface* path = QAccessible::queryAccessibleInterface(frame.PathWnd());
  QCOMPARE(path->text(QAccessible::Description), Text(frame.CurrentPath()));
}

void DesktopTest::viewerGivesAssistiveToolsTheLinesItShows() {
  test::FrameFixture fx;
  std::string lines;
  for (int i = 1; i <= 200; ++i) lines += "line " + std::to_string(i) + "\n";
  const std::string path = fx.dir.Write("lines.txt", lines + "caf\xe9\n");
  CMainFrame& frame = fx.MakeShown();
  CFileView* view = frame.View();
  QVERIFY(frame.DisplayFile(path, 0, false));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
  QVERIFY(iface && iface->state().readOnly);
  QAccessibleTextInterface* text = iface->textInterface();
  QVERIFY(text);
  const int rows = view->ShownRows();
  // The click below needs a second row, and the view must not hold the whole file, or scrolling
  // would prove nothing.
  QVERIFY(rows > 2 && rows < 200);
  QString expected;
  // Each line as drawn, its line feed a blank.
  for (int i = 1; i <= rows; ++i) expected += QStringLiteral("line %1 \n").arg(i);
  QCOMPARE(text->text(0, text->characterCount()), expected);
  QCOMPARE(text->selectionCount(), 0);

  // A click selects the second row's line: the selection is that row.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, view->RowHeight() * 3 / 2));
  QCOMPARE(text->selectionCount(), 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  // The end offset is one past the last character, so the range takes in the blank and the line
  // break.
  QCOMPARE(text->text(start, end), QStringLiteral("line 2 \n"));
  // A point inside a character's box gives that character back.
  const int at = start + 3;
  QCOMPARE(text->offsetAtPoint(text->characterRect(at).center()), at);

  // Scrolled near the end, the text is the lines now shown, decoded as drawn.
  view->ScrollLines(189);
  const QString shown = text->text(0, text->characterCount());
  QVERIFY2(shown.endsWith(QStringLiteral("line 200 \ncaf\u00e9 \n")), qPrintable(shown));
  QVERIFY2(shown.startsWith(QStringLiteral("line 190 \n")), qPrintable(shown));
}

// Supplies main with the application object that widgets need. The generated file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
