/*
 * Drives the frame's search commands with typed fields, keys and mouse clicks over small file
 * trees built in each fixture's directory. A search command returns only when its search has
 * ended, but it runs the event loop meanwhile, so a test that must act in mid-search sets up a
 * Watcher first and lets its timer click, cancel or close. Tests that rely on the order of
 * scanning set one search thread beforehand and use a huge hole file to keep the run going long
 * enough. Afterwards they check the results list, the status pane and the dialog, whose deletion
 * is polled because it comes later.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QtTest>
#include <filesystem>
#include <functional>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "platform/services.h"
#include "shell/searching_dlg.h"
#include "support/hit_tree.h"
#include "support/hole_file.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;
using pellora::test::PressInFrame;
using pellora::test::WriteHoleFile;

namespace {

// This is the dialog's line before the first path is shown. The cancel test waits for it to
// change, so that it acts on a scan already under way.
const QString kInitialStatus = QStringLiteral("Searching...");

// The texts are copied in list order and with repeats, so a comparison also checks sorting and
// duplicates.
QStringList Entries(const CListWnd* pane) {
  QStringList out;
  const CListBox* box = pane->GetListBox();
  for (int i = 0; i < box->GetCount(); ++i) out << QString::fromStdString(box->GetText(i));
  return out;
}

// Names must be given in the order the list shows them. With root "/t/root", the name
// "Sub/low.txt" becomes "/t/root/Sub/low.txt".
QStringList Paths(const std::string& root, std::initializer_list<const char*> names) {
  QStringList out;
  for (const char* name : names) out << QString::fromStdString(root + "/" + name);
  return out;
}

// Runs a check every few milliseconds while a command holds the event loop.
class Watcher {
 public:
  // The timer is both sender and context of the connection, so the check cannot run after the
  // Watcher is gone. Checks capture locals by reference; declare those before the Watcher so that
  // they outlive it.
  explicit Watcher(std::function<void()> check) {
    m_timer.setInterval(2);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(check));
    m_timer.start();
  }

 private:
  QTimer m_timer;
};

// Notes the caption and status line of every progress dialog as it appears.
class DialogSpy : public QObject {
 public:
  // A filter on the application sees the events of every widget, so the spy needs no pointer to a
  // dialog that does not exist yet.
  DialogSpy() { qApp->installEventFilter(this); }
  ~DialogSpy() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // The status is read at the moment of showing, so it is the text the dialog opens with,
      // before any path replaces it.
      if (auto* dialog = qobject_cast<CSearchingDlg*>(watched))
        shown << dialog->windowTitle() + QLatin1Char('|') + dialog->Status();
    }
    // The event is only observed; returning true would keep it from the widget.
    return false;
  }
  QStringList shown;
};

// Each notice is kept as an (id, code) pair in order of arrival, so a second or unexpected one
// shows up in the comparison.
class Recorder : public INotifyTarget {
 public:
  void OnNotify(int id, int code) override { heard.append({id, code}); }
  QList<QPair<int, int>> heard;
};

}  // namespace

// The search commands as the user drives them from the options bar.
class SearchTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void commandsFollowTheFields();
  void dialogTellsItsOwnerOfEveryCancel_data();
  void dialogTellsItsOwnerOfEveryCancel();
  void dialogIsCentredAndShowsOneLine();
  void searchThroughTheOptionsBar();
  void switchesFlippedDuringASearch_data();
  void switchesFlippedDuringASearch();
  void pathGivenTwiceListsItsHitsTwice();
  void manyHitsComeInListOrderOnEveryThreadCount();
  void cancelKeepsTheHitsFoundSoFar();
  void resultClickOpensTheFile();
  void nextSearchClearsTheResults();
  void currentDirectorySearch();
  void closingDuringASearchCancelsItFirst();
  void searchDuringAFileLoadIsRefused();

 private:
  CMainFrame& MakeFrame(test::FrameFixture& fx);
  // A tree whose search for "needle" in .txt files, on one thread, finds
  // root/hit1.txt and root/hit2.txt and then scans root/big/endless.txt until
  // cancelled; root/big/zz/late.txt would be next.
  std::string MakeEndlessTree(test::FrameFixture& fx);
};

CMainFrame& SearchTest::MakeFrame(test::FrameFixture& fx) {
  CMainFrame& frame = fx.Make();
  // A fixed size gives the panes steady widths, which the checks against 600 in the results list
  // depend on.
  frame.resize(1000, 700);
  frame.show();
  // A QVERIFY here would not compile, because it returns without a value and this method must
  // return a reference. The warning leaves a trace instead.
  if (!QTest::qWaitForWindowExposed(&frame)) qWarning("the frame was not exposed");
  return frame;
}

std::string SearchTest::MakeEndlessTree(test::FrameFixture& fx) {
  const std::string root = fx.dir.File("root");
  // Creating the deepest directory also creates root and big above it.
  std::filesystem::create_directories(root + "/big/zz");
  fx.dir.Write("root/hit1.txt", "a needle\n");
  fx.dir.Write("root/hit2.txt", "needle b\n");
  fx.dir.Write("root/big/zz/late.txt", "needle\n");
  // The text at the very end of 16 GiB: the scan lasts until it is cancelled.
  if (!WriteHoleFile(root + "/big/endless.txt", off_t{16} << 30, "needle"))
    qWarning("no endless file");
  return root;
}

void SearchTest::commandsFollowTheFields() {
  // A current-directory search needs a text and an extension; a paths search needs paths too. So
  // "foo" with ".c" enables only the first, and adding "/tmp" enables both.
  struct Case {
    const char* text;
    const char* paths;
    const char* ext;
    bool currentDir, allPaths;
  };
  // The fields fill, then empty one by one.
  const Case cases[] = {
      {"", "", "", false, false},       {"foo", "", "", false, false},
      {"foo", "", ".c", true, false},   {"foo", "/tmp", ".c", true, true},
      {"", "/tmp", ".c", false, false}, {"foo", "/tmp", "", false, false},
      {"foo", "", ".c", true, false},
  };
  test::FrameFixture fx;
  CMainFrame& frame = MakeFrame(fx);
  // A search that started would clear this entry, so its survival shows that the keys did nothing.
  frame.ResultList()->GetListBox()->AddString("kept");
  for (const Case& c : cases) {
    // The row text goes into each failure message, since all cases run inside one test function.
    const QString row = QStringLiteral("'%1' '%2' '%3'").arg(c.text, c.paths, c.ext);
    test::TypeOption(frame, IDC_SEARCH_TEXT, QString::fromLatin1(c.text));
    test::TypeOption(frame, IDC_PATHS, QString::fromLatin1(c.paths));
    test::TypeOption(frame, IDC_EXTENSIONS, QString::fromLatin1(c.ext));
    QVERIFY2(frame.QueryCommand(ID_SEARCH_CURRENT_DIR).enabled == c.currentDir, qPrintable(row));
    QVERIFY2(frame.QueryCommand(ID_SEARCH_PATHS).enabled == c.allPaths, qPrintable(row));
    // A disabled command's key does nothing at all.
    if (!c.allPaths) PressInFrame(frame, Qt::Key_F9, Qt::ShiftModifier);
    if (!c.currentDir) PressInFrame(frame, Qt::Key_F9);
    QVERIFY2(Entries(frame.ResultList()) == QStringList{"kept"}, qPrintable(row));
  }
}

void SearchTest::dialogTellsItsOwnerOfEveryCancel_data() {
  QTest::addColumn<int>("way");
  QTest::newRow("Cancel button") << 0;
  QTest::newRow("Escape") << 1;
  QTest::newRow("close button") << 2;
  QTest::newRow("owner closes it") << 3;
}

void SearchTest::dialogTellsItsOwnerOfEveryCancel() {
  QFETCH(int, way);
  Recorder owner;
  // The dialog deletes itself after closing. The QPointer follows that, and the test has nothing
  // to free.
  QPointer<CSearchingDlg> dialog = new CSearchingDlg(IDC_SEARCH_DLG, &owner, nullptr);
  QCOMPARE(dialog->windowTitle(), QStringLiteral("Searching"));
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  switch (way) {
    case 0:
      QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
      break;
    case 1:
      QTest::keyClick(dialog, Qt::Key_Escape);
      break;
    case 2:
      dialog->close();
      break;
    // DestroyWindow is the owner's own way to end the dialog, so the owner is not told of
    // something it did itself.
    default:
      dialog->DestroyWindow();
      break;
  }
  // The whole list is compared, so a way of closing that passes through several handlers must
  // still give exactly one notice.
  const QList<QPair<int, int>> expected =
      way == 3 ? QList<QPair<int, int>>{}
               : QList<QPair<int, int>>{{IDC_SEARCH_DLG, kSearchCancelled}};
  QCOMPARE(owner.heard, expected);
  // The dialog may already be deleted or only hidden at this point; the poll below then waits for
  // the deletion.
  QVERIFY(!dialog || !dialog->isVisible());
  QTRY_VERIFY(dialog.isNull());
}

void SearchTest::dialogIsCentredAndShowsOneLine() {
  CSearchingDlg dialog(IDC_SEARCH_DLG, nullptr, nullptr);
  // This dialog lives on the stack, so deletion on close must be off, or closing it would free
  // memory that was never allocated with new.
  dialog.setAttribute(Qt::WA_DeleteOnClose, false);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // Both centres are in screen coordinates, and the frame geometry includes the window's border
  // and title. Two pixels in all are allowed for rounding.
  const QPoint offset =
      dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
  QVERIFY2(offset.manhattanLength() <= 2,
           qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));

  // The 200 filler letters make the path far too long for one line, which forces the label to
  // shorten it.
  const QString path = QStringLiteral("/very/long/directory/name/that/goes/on/") +
                       QString(200, QLatin1Char('d')) + QStringLiteral("/last_file.txt");
  dialog.SetStatus(path);
  // Status() gives the full path even though the label shows a shortened one, so the two are
  // checked separately.
  QCOMPARE(dialog.Status(), path);
  auto* line = dialog.findChild<QLabel*>(QStringLiteral("control101"));
  QVERIFY(line);
  // Start and end must both survive, so the cut falls in the middle and the file's name stays
  // readable.
  QVERIFY(line->text().startsWith(QStringLiteral("/very/long")));
  QVERIFY(line->text().endsWith(QStringLiteral("last_file.txt")));
  QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
}

void SearchTest::searchThroughTheOptionsBar() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root + "/Sub");
  std::filesystem::create_directories(root + "/.git");
  // Three files count: B.c, a.C and Sub/Mixed.H, since neither extension nor text depends on case
  // here. The others fail for one reason each: skip.txt by extension, .hidden.c and .git/x.c by a
  // name or directory with a leading dot, none.h by its content.
  fx.dir.Write("root/B.c", "xx Needle xx\n");
  fx.dir.Write("root/a.C", "needle\n");
  fx.dir.Write("root/skip.txt", "needle\n");
  fx.dir.Write("root/.hidden.c", "needle\n");
  fx.dir.Write("root/.git/x.c", "needle\n");
  fx.dir.Write("root/Sub/Mixed.H", "NEEDLE\n");
  fx.dir.Write("root/Sub/none.h", "nothing here\n");
  CMainFrame& frame = MakeFrame(fx);
  test::TypeOption(frame, IDC_SEARCH_TEXT, QStringLiteral("needle"));
  test::TypeOption(frame, IDC_PATHS, QString::fromStdString(root));
  test::TypeOption(frame, IDC_EXTENSIONS, QStringLiteral(".c;.h"));

  QStringList captions, statuses;
  // This starts true and is combined at each tick, so a single tick with a hidden dialog or an
  // idle frame turns it false for good.
  bool busyWhileShown = true;
  Watcher watch([&] {
    if (CSearchingDlg* dialog = frame.SearchDialog()) {
      captions << dialog->windowTitle();
      statuses << dialog->Status();
      busyWhileShown = busyWhileShown && dialog->isVisible() && frame.IsBusy();
    }
  });
  // A search this small may end between two ticks of the watcher. The spy catches the dialog's
  // showing itself, so it sees each one.
  DialogSpy spy;
  PressInFrame(frame, Qt::Key_F9, Qt::ShiftModifier);

  // The order ignores case: a.C comes before B.c, though capital B sorts first by byte value.
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"a.C", "B.c", "Sub/Mixed.H"}));
  QCOMPARE(spy.shown, QStringList{"Searching specified directories|Searching..."});
  for (const QString& caption : captions)
    QCOMPARE(caption, QStringLiteral("Searching specified directories"));
  // A tick may fall before the first path is shown, so the opening text is allowed as well as any
  // path under root.
  for (const QString& status : statuses)
    QVERIFY2(status == kInitialStatus || status.startsWith(QString::fromStdString(root)),
             qPrintable(status));
  QVERIFY(busyWhileShown);
  QVERIFY(!frame.IsBusy());
  QVERIFY(!frame.IsSearching());
  QVERIFY(!frame.SearchDialog());
  QTRY_VERIFY(frame.findChildren<CSearchingDlg*>().isEmpty());
  QVERIFY(test::FirstEntryWidth(frame.ResultList()) >= 600);
  // Starting a search never changes a field's list.
  QCOMPARE(frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->findText(QStringLiteral("needle")), -1);
}

void SearchTest::switchesFlippedDuringASearch_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<bool>("setBefore");
  QTest::addColumn<QStringList>("expected");
  // Whole Words is read as each file's scan begins and Deep Search as each
  // subdirectory is met; Check Case holds from the start. The root's files
  // are scanned before the click, the zz files after it.
  QTest::newRow("Whole Words set")
      << int(IDC_WHOLE_WORDS) << false
      << QStringList{"big/zz/upper.txt", "hit1.txt", "hit2.txt", "part0.txt"};
  // Here part0.txt is turned down because "needles" is not the whole word. After the box is
  // cleared, part.txt counts with the very same text.
  QTest::newRow("Whole Words cleared")
      << int(IDC_WHOLE_WORDS) << true
      << QStringList{"big/zz/part.txt", "big/zz/upper.txt", "hit1.txt", "hit2.txt"};
  // The scan is already inside big when the box is cleared, so only zz, met afterwards, is left
  // out.
  QTest::newRow("Deep Search cleared")
      << int(IDC_DEEP_SEARCH) << true << QStringList{"hit1.txt", "hit2.txt", "part0.txt"};
  // The file upper.txt holds "NEEDLE" and is still a hit, because the click comes too late to
  // change how case is compared.
  QTest::newRow("Check Case set") << int(IDC_CHECK_CASE) << false
                                  << QStringList{"big/zz/part.txt", "big/zz/upper.txt", "hit1.txt",
                                                 "hit2.txt", "part0.txt"};
}

void SearchTest::switchesFlippedDuringASearch() {
  QFETCH(int, box);
  QFETCH(bool, setBefore);
  QFETCH(QStringList, expected);
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root + "/big/zz");
  fx.dir.Write("root/hit1.txt", "a needle\n");
  fx.dir.Write("root/hit2.txt", "needle b\n");
  // "needles" contains the text but not as a whole word, and "NEEDLE" matches only without case.
  // Each name thus reacts to one switch.
  fx.dir.Write("root/part0.txt", "needles\n");
  fx.dir.Write("root/big/zz/part.txt", "needles\n");
  fx.dir.Write("root/big/zz/upper.txt", "NEEDLE\n");
  // On one thread the root's files come first, then the pause, then zz.
  QVERIFY(WriteHoleFile(root + "/big/pause.txt", off_t{1} << 30, "x"));
  CMainFrame& frame = MakeFrame(fx);
  // With more threads the zz files could be scanned before the click, and the expected lists would
  // no longer hold.
  frame.SetSearchThreads(1);
  test::FillOptions(frame, QStringLiteral("needle"), QString::fromStdString(root),
                    QStringLiteral(".txt"));
  // Only the box under test takes its state from the row. The fixed values for the other two agree
  // with setBefore in their own rows: false for Check Case, true for Deep Search.
  frame.SetOptionCheck(IDC_WHOLE_WORDS, box == IDC_WHOLE_WORDS && setBefore);
  frame.SetOptionCheck(IDC_CHECK_CASE, false);
  frame.SetOptionCheck(IDC_DEEP_SEARCH, true);

  // This is how many hits the root gives before the pause: hit1, hit2 and part0 make 3, or 2 when
  // Whole Words is on from the start and rejects part0.
  const int rootHits = box == IDC_WHOLE_WORDS && setBefore ? 2 : 3;
  bool flipped = false;
  Watcher watch([&] {
    // The click waits until the root's hits are all in and happens once; a second click would undo
    // the first.
    if (flipped || frame.ResultList()->GetListBox()->GetCount() < rootHits) return;
    flipped = true;
    QTest::mouseClick(frame.OptionBar()->Check(box), Qt::LeftButton);
  });
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  // If the search ended before the watcher saw enough hits, the lists below would prove nothing,
  // so this is checked first.
  QVERIFY(flipped);
  QCOMPARE(frame.IsOptionChecked(box), !setBefore);
  QStringList paths;
  for (const QString& name : expected) paths << QString::fromStdString(root) + "/" + name;
  QCOMPARE(Entries(frame.ResultList()), paths);
}

void SearchTest::pathGivenTwiceListsItsHitsTwice() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  fx.dir.Write("root/one.txt", "needle\n");
  CMainFrame& frame = MakeFrame(fx);
  // The same directory is given twice, the second time with a slash at its end. Both must yield
  // the same path without a doubled slash, and the two hits are not merged.
  const QString dir = QString::fromStdString(root);
  test::FillOptions(frame, QStringLiteral("needle"),
                    dir + QStringLiteral(";") + dir + QStringLiteral("/"), QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"one.txt", "one.txt"}));
  QVERIFY(test::FirstEntryWidth(frame.ResultList()) >= 600);

  // The list scrolls sideways only when the last directory could be listed.
  frame.OptionBar()->Combo(IDC_PATHS)->setEditText(dir + QStringLiteral(";") + dir +
                                                   QStringLiteral("/missing"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  // The missing directory adds nothing and does not spoil the hit from the one before it.
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"one.txt"}));
  QVERIFY(test::FirstEntryWidth(frame.ResultList()) < 600);
}

void SearchTest::manyHitsComeInListOrderOnEveryThreadCount() {
  test::FrameFixture fx;
  QStringList expected;
  // The helper returns the paths of the hits, and they are compared in that order, so it must
  // match the order of the list.
  for (const std::string& path : test::MakeHitTree(fx.dir))
    expected << QString::fromStdString(path);
  CMainFrame& frame = MakeFrame(fx);
  test::FillOptions(frame, QStringLiteral("needle"), QString::fromStdString(fx.dir.Path()),
                    QStringLiteral(".c"));
  // The runs share one frame and one expected list. Each search must therefore clear the last
  // one's hits, and more threads may change the order of finding but not the order shown.
  for (int threads : {1, 2, 4, 8}) {
    frame.SetSearchThreads(threads);
    QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
    QCOMPARE(Entries(frame.ResultList()), expected);
    QCOMPARE(frame.StatusMeter()->PaneText(0),
             QStringLiteral("%1 files hold 'needle'").arg(expected.size()));
  }
}

void SearchTest::cancelKeepsTheHitsFoundSoFar() {
  test::FrameFixture fx;
  const std::string root = MakeEndlessTree(fx);
  CMainFrame& frame = MakeFrame(fx);
  frame.SetSearchThreads(1);
  test::TypeOption(frame, IDC_SEARCH_TEXT, QStringLiteral("needle"));
  test::TypeOption(frame, IDC_PATHS, QString::fromStdString(root));
  test::TypeOption(frame, IDC_EXTENSIONS, QStringLiteral(".txt"));

  // The pointer also serves as the flag that the click is done. It turns null again when the
  // dialog is deleted, but by then the frame has no search dialog and the watcher returns early.
  QPointer<CSearchingDlg> clicked;
  QString statusSeen;
  Watcher watch([&] {
    CSearchingDlg* dialog = frame.SearchDialog();
    // Three things must hold before the click: a dialog is up, it shows a path, and both hits are
    // listed. From then on the scan can only be at the endless file.
    if (clicked || !dialog || dialog->Status() == kInitialStatus ||
        frame.ResultList()->GetListBox()->GetCount() < 2)
      return;
    statusSeen = dialog->Status();
    clicked = dialog;
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
  });
  PressInFrame(frame, Qt::Key_F9, Qt::ShiftModifier);

  QVERIFY(statusSeen.startsWith(QString::fromStdString(root)));
  // The file late.txt also holds the text, but it comes after the endless file and is never
  // reached.
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"hit1.txt", "hit2.txt"}));
  QCOMPARE(frame.StatusMeter()->PaneText(0),
           QStringLiteral("Search cancelled: 2 files hold 'needle'"));
  QVERIFY(!frame.IsBusy());
  QVERIFY(!frame.SearchDialog());
  QTRY_VERIFY(clicked.isNull());
}

void SearchTest::resultClickOpensTheFile() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  fx.dir.Write("root/a.txt", "needle\n");
  const std::string wanted = fx.dir.Write("root/b.txt", "first\nneedle\nthird\n");
  CMainFrame& frame = MakeFrame(fx);
  test::FillOptions(frame, QStringLiteral("needle"), QString::fromStdString(root),
                    QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"a.txt", "b.txt"}));

  auto* view = frame.ResultList()->findChild<QListView*>();
  // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
  // view. Row 1 is the second entry, b.txt.
  const QRect row = view->visualRect(view->model()->index(1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
  QCOMPARE(frame.CurrentFile(), wanted);
  QVERIFY(frame.View()->Document());
  // Three lines belong to b.txt; a.txt has one. This shows that the content changed along with the
  // name.
  QCOMPARE(frame.View()->GetLineCount(), 3);
}

void SearchTest::nextSearchClearsTheResults() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  fx.dir.Write("root/a.txt", "alpha\n");
  fx.dir.Write("root/b.txt", "beta\n");
  CMainFrame& frame = MakeFrame(fx);
  test::FillOptions(frame, QStringLiteral("alpha"), QString::fromStdString(root),
                    QStringLiteral(".txt"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"a.txt"}));
  frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->setEditText(QStringLiteral("beta"));
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"b.txt"}));

  // With no extensions a paths search ends at once and keeps the list; a
  // current-directory search clears it and tests no file.
  frame.OptionBar()->Combo(IDC_EXTENSIONS)->setEditText(QString());
  // The method is called directly because the command is disabled while the extensions are empty,
  // and running it by id would not get this far.
  frame.OnSearchPaths();
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"b.txt"}));
  QVERIFY(!frame.SearchDialog());
  QTRY_VERIFY(frame.findChildren<CSearchingDlg*>().isEmpty());
  // Opening this file makes root the directory that the next search starts from.
  frame.DisplayFile(root + "/a.txt", 0, true);
  frame.OnSearchCurrentDir();
  QCOMPARE(Entries(frame.ResultList()), QStringList());
  QVERIFY(!frame.IsBusy());
}

void SearchTest::currentDirectorySearch() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root + "/Sub");
  fx.dir.Write("root/top.txt", "needle\n");
  fx.dir.Write("root/Sub/low.txt", "needle\n");
  // The working directory belongs to the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const QString before = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(root));
  CMainFrame& frame = MakeFrame(fx);
  test::FillOptions(frame, QStringLiteral("needle"), QString(), QStringLiteral(".txt"));

  DialogSpy spy;
  // No file open: the working directory, named in full.
  PressInFrame(frame, Qt::Key_F9);
  // The hit in Sub is listed before top.txt because the list is sorted by path, not by the order
  // of scanning.
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"Sub/low.txt", "top.txt"}));
  QCOMPARE(spy.shown, QStringList{"Searching current File's directory|Searching..."});
  // A file open: its directory.
  frame.DisplayFile(root + "/Sub/low.txt", 0, true);
  PressInFrame(frame, Qt::Key_F9);
  // The search now starts in Sub, so top.txt one level up is gone from the list.
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"Sub/low.txt"}));
  QDir::setCurrent(before);
}

void SearchTest::closingDuringASearchCancelsItFirst() {
  test::FrameFixture fx;
  const std::string root = MakeEndlessTree(fx);
  CMainFrame& frame = MakeFrame(fx);
  // One thread makes sure that both hits are listed before the endless scan begins, which is what
  // the watcher waits for.
  frame.SetSearchThreads(1);
  test::FillOptions(frame, QStringLiteral("needle"), QString::fromStdString(root),
                    QStringLiteral(".txt"));

  bool closed = false, heldOpen = false, cancelled = false;
  Watcher watch([&] {
    // The flag is set before close() is called, so a tick that arrives while the close is handled
    // cannot start a second one.
    if (closed || frame.ResultList()->GetListBox()->GetCount() < 2) return;
    closed = true;
    frame.close();
    // These are read right after close() returns, still inside the search: the window must stay up
    // and busy, while the dialog has already gone.
    heldOpen = frame.isVisible() && frame.IsBusy();
    cancelled = !frame.SearchDialog();
  });
  QVERIFY(frame.ExecuteCommand(ID_SEARCH_PATHS));
  QVERIFY(closed);
  QVERIFY(heldOpen);
  QVERIFY(cancelled);
  QCOMPARE(Entries(frame.ResultList()), Paths(root, {"hit1.txt", "hit2.txt"}));
  // Nothing has been saved yet, so the close was only put off. It completes once the event loop
  // runs again, and then the window hides and the settings file appears.
  QVERIFY(!std::filesystem::exists(fx.IniPath()));
  QTRY_VERIFY(!frame.isVisible());
  QVERIFY(std::filesystem::exists(fx.IniPath()));
}

void SearchTest::searchDuringAFileLoadIsRefused() {
  test::FrameFixture fx;
  const std::string root = fx.dir.File("root");
  std::filesystem::create_directories(root);
  fx.dir.Write("root/a.txt", "needle\n");
  // 4 MiB of text with a line break at offsets 99, 199 and so on, which makes lines of 99 letters.
  std::string big(4 << 20, 'x');
  for (std::size_t i = 99; i < big.size(); i += 100) big[i] = '\n';
  const std::string bigPath = fx.dir.Write("big.txt", big);
  CMainFrame& frame = MakeFrame(fx);
  frame.ResultList()->GetListBox()->AddString("kept");
  test::FillOptions(frame, QStringLiteral("needle"), QString::fromStdString(root),
                    QStringLiteral(".txt"));

  // The timer below can fire in mid-load only if events are handled while the file is read, and
  // this object is there for that. It must stay in scope until DisplayFile returns.
  test::PumpingServices pumping(frame);
  bool shot = false, busy = false, dialogSeen = false;
  // A zero delay fires at the next turn of the event loop. None runs before DisplayFile, so the
  // shot falls inside the load, which the busy flag confirms.
  QTimer::singleShot(0, &frame, [&] {
    shot = true;
    busy = frame.IsBusy();
    // Neither result is looked at here; refusal is judged by its effects: no dialog appears and
    // the list keeps its entry.
    frame.ExecuteCommand(ID_SEARCH_PATHS);
    frame.ExecuteCommand(ID_SEARCH_CURRENT_DIR);
    dialogSeen = frame.SearchDialog() != nullptr || !frame.findChildren<CSearchingDlg*>().isEmpty();
  });
  frame.DisplayFile(bigPath, 0, true);
  QVERIFY(shot);
  QVERIFY(busy);
  QVERIFY(!dialogSeen);
  QCOMPARE(Entries(frame.ResultList()), QStringList{"kept"});
  QVERIFY(frame.View()->Document());  // the load ran to its end
}

QTEST_MAIN(SearchTest)
#include "search_test.moc"
