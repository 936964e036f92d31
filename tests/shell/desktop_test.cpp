#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QtTest/QtTest>
#include <filesystem>

#include <sys/stat.h>

#include "frame_fixture.h"
#include "panes/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "shell/startup_request.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

QString Text(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

// A drag of urls entering target and dropped there; true when both were accepted.
bool DragAndDrop(QWidget* target, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

QUrl FileUrl(const std::string& path) {
  return QUrl::fromLocalFile(Text(path));
}

// Keeps the test's working directory, which Open and a directory given move.
class KeepWorkingDirectory {
 public:
  ~KeepWorkingDirectory() { QDir::setCurrent(m_dir); }

 private:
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
};

void DesktopTest::commandLineIsParsed() {
  using Action = StartupRequest::Action;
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
    const StartupRequest request = ParseStartup(QStringList{QStringLiteral("pellora")} + c.args);
    QVERIFY2(request.action == c.action, qPrintable(where));
    QVERIFY2(request.path == c.path, qPrintable(where));
    QVERIFY2(request.text.contains(QLatin1String(c.text)), qPrintable(where));
  }
  // A name's bytes survive the parser, UTF-8 or not.
  const char* raw[] = {"pellora", "caf\xe9.txt"};
  const StartupRequest odd = ParseStartup(ArgumentTexts(2, const_cast<char**>(raw)));
  QCOMPARE(odd.path.value_or(""), std::string("caf\xe9.txt"));
  QVERIFY(!AsksOnlyForText(2, const_cast<char**>(raw)));
  const char* version[] = {"pellora", "--version"};
  QVERIFY(AsksOnlyForText(2, const_cast<char**>(version)));
}

void DesktopTest::startupFileOpensAsOpenWould() {
  KeepWorkingDirectory keep;
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("Docs"));
  const std::string path = fx.dir.Write("Docs/Read Me.txt", "one\ntwo\n");
  CMainFrame& frame = fx.MakeShown();
  frame.OpenStartupPath(path);
  const QString dir = Text(fx.dir.File("Docs/"));
  QCOMPARE(frame.View()->GetLineCount(), 2);
  QCOMPARE(Text(frame.CurrentFile()), Text(path));
  QCOMPARE(Text(frame.CurrentPath()), dir);
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(), dir);
  QCOMPARE(QDir::currentPath() + QLatin1Char('/'), dir);
  QVERIFY(fx.prompts.asked.empty());
}

void DesktopTest::startupDirectoryBecomesTheCurrentPath() {
  KeepWorkingDirectory keep;
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("Tree"));
  fx.dir.Write("Tree/a.txt", "a\n");
  CMainFrame& frame = fx.MakeShown();
  frame.OpenStartupPath(fx.dir.File("Tree"));
  const QString dir = Text(fx.dir.File("Tree/"));
  QCOMPARE(Text(frame.CurrentPath()), dir);
  QCOMPARE(frame.PathWnd()->Text(), dir);
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(), dir);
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
  const struct {
    std::string path;
    std::string told;
  } cases[] = {{fx.dir.File("gone.txt"), "Cannot find " + fx.dir.File("gone.txt")},
               {fx.dir.File("pipe"),
                "Cannot open " + fx.dir.File("pipe") + ": it is neither a file nor a directory"}};
  for (const auto& c : cases) {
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
  QTRY_COMPARE(frame.View()->GetLineCount(), 3);
  QCOMPARE(Text(frame.CurrentFile()), Text(path));
  QCOMPARE(Text(frame.CurrentPath()), Text(fx.dir.Path() + "/"));
}

void DesktopTest::folderDroppedOnThePathsFieldIsAdded() {
  test::FrameFixture fx;
  for (const char* name : {"src", "inc", "My Docs"})
    std::filesystem::create_directories(fx.dir.File(name));
  CMainFrame& frame = fx.MakeShown();
  QComboBox* paths = frame.OptionBar()->Combo(IDC_PATHS);
  paths->setEditText(QStringLiteral("/usr/"));
  QVERIFY(
      DragAndDrop(paths->lineEdit(), {FileUrl(fx.dir.File("src")), FileUrl(fx.dir.File("inc"))}));
  const QString expected = QStringLiteral("/usr/; ") + Text(fx.dir.File("src/")) +
                           QStringLiteral("; ") + Text(fx.dir.File("inc/"));
  QCOMPARE(paths->currentText(), expected);
  // Again: an item already there is not repeated.
  QVERIFY(DragAndDrop(paths->lineEdit(), {FileUrl(fx.dir.File("src"))}));
  QCOMPARE(paths->currentText(), expected);
  // A blank would split the name into two items of other directories.
  QVERIFY(DragAndDrop(paths->lineEdit(), {FileUrl(fx.dir.File("My Docs"))}));
  QCOMPARE(paths->currentText(), expected);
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
  QTest::qWait(0);
  QVERIFY(!frame.View()->Document());
  QCOMPARE(paths->currentText(), pathsBefore);
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
