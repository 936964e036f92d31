/*
 * Runs a SearchController against SearchWindow, which serves as its host and as the owner of its
 * dialog. A test fills the option fields and starts a search; the controller reads the fields back
 * through the host, puts hits in the results list and reports statuses and state changes, which
 * the window records. The search calls return only when the run is over, so results are checked
 * right after them. Whatever must happen during a run comes from a timer, because the run keeps
 * the event loop going.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QtTest/QtTest>
#include <filesystem>

#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "platform/qt/notify_target.h"
#include "shell/search_controller.h"
#include "shell/search_host.h"
#include "support/hole_file.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// The least window a search can run in: an options bar, a results list and
// a status line, and the frame's way of passing on a cancelled dialog.
class SearchWindow final : public ISearchHost, public INotifyTarget {
 public:
  SearchWindow() : options(new COptionBar(&window)), results(new CListWnd(&window)) {
    // Deep search starts on, so hits in subdirectories count, such as sub/low.txt in a search that
    // begins at the root.
    options->Check(IDC_DEEP_SEARCH)->setChecked(true);
  }

  // Only the edit text of each combo changes; no entry is added to its list.
  void Fill(const QString& text, const std::string& paths, const QString& ext) {
    options->Combo(IDC_SEARCH_TEXT)->setEditText(text);
    options->Combo(IDC_PATHS)->setEditText(QString::fromStdString(paths));
    options->Combo(IDC_EXTENSIONS)->setEditText(ext);
  }
  QStringList Results() const {
    QStringList out;
    for (int i = 0; i < results->GetListBox()->GetCount(); ++i)
      out << QString::fromStdString(results->GetListBox()->GetText(i));
    return out;
  }

  // The limit counts one place for a terminator, as a C buffer would: a maxCount of 10 gives at
  // most 9 bytes. It must be at least 1, since 0 - 1 wraps round and nothing would be cut.
  std::string SearchField(int id, std::size_t maxCount) const override {
    return options->Combo(id)->currentText().toStdString().substr(0, maxCount - 1);
  }
  QCheckBox* SearchBox(int id) const override { return options->Check(id); }
  CListBox* SearchResults() const override { return results->GetListBox(); }
  void TellSearchStatus(const QString& text) override { statuses << text; }
  std::string ShownFile() const override { return shown; }
  std::string WorkingDir() const override { return working; }
  QWidget* SearchDialogParent() override { return &window; }
  INotifyTarget* SearchDialogOwner() override { return this; }
  // Notes whether a search runs, and its dialog's caption, at each change.
  void SearchStateChanged() override {
    // The dialog is asked for at the moment of the change, so a plain run leaves "running" with
    // the caption, then "ended -" once the dialog pointer has been cleared.
    const CSearchingDlg* dialog = search.SearchDialog();
    changes << QStringLiteral("%1 %2").arg(search.IsSearching() ? "running" : "ended",
                                           dialog ? dialog->windowTitle() : QStringLiteral("-"));
  }
  // This closes the circle for a cancel made in the dialog: the dialog tells its owner, and the
  // owner tells the controller. Other ids and codes are ignored.
  void OnNotify(int id, int code) override {
    if (id == IDC_SEARCH_DLG && code == kSearchCancelled) search.OnSearchCancelled();
  }
  IPrompts& SearchPrompts() override { return prompts; }

  // The window is declared before the panes because members are built in this order and both panes
  // take its address.
  QWidget window;
  COptionBar* options;
  CListWnd* results;
  QStringList statuses, changes;
  std::string shown, working;
  test::ScriptedPrompts prompts;
  // Declared last, the controller is built after everything it can reach through the host, and
  // destroyed before it.
  SearchController search{*this};
};

}  // namespace

// The search's run through no more of a window than it needs.
class SearchControllerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void runFillsTheResultsAndTellsTheWindow();
  void currentDirectoryStart_data();
  void currentDirectoryStart();
  void cancelEndsTheRunKeepingItsHits();
};

void SearchControllerTest::runFillsTheResultsAndTellsTheWindow() {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("sub"));
  dir.Write("a.txt", "a needle\n");
  dir.Write("sub/b.txt", "Needle\n");
  dir.Write("c.txt", "none\n");
  SearchWindow w;
  // This entry would vanish if a refused search cleared the list.
  w.results->GetListBox()->AddString("kept");

  // Without a text nothing starts, and the list keeps what it held.
  w.Fill(QString(), dir.Path(), QStringLiteral(".txt"));
  w.search.OnSearchPaths();
  QCOMPARE(w.changes, QStringList());
  QCOMPARE(w.Results(), QStringList{"kept"});

  // The upper-case extension still finds a.txt, so extensions compare without case. The text does
  // not: with Check Case on, "Needle" in sub/b.txt is no hit, which leaves one.
  w.Fill(QStringLiteral("needle"), dir.Path(), QStringLiteral(".TXT"));
  w.options->Check(IDC_CHECK_CASE)->setChecked(true);
  w.search.OnSearchPaths();
  QCOMPARE(w.Results(), QStringList{QString::fromStdString(dir.File("a.txt"))});
  QCOMPARE(w.statuses, QStringList{"1 file holds 'needle'"});
  // One start and one end, nothing between. The outer parentheses keep the preprocessor from
  // splitting the braced list at its comma.
  QCOMPARE(w.changes, (QStringList{"running Searching specified directories", "ended -"}));
  QVERIFY(!w.search.IsSearching() && !w.search.SearchDialog());
  QVERIFY(w.search.LastSearch());
  QCOMPARE(w.search.LastSearch()->text, std::string("needle"));
  QVERIFY(w.search.LastSearch()->matchCase);
  QVERIFY(!w.search.LastSearch()->wholeWord);
  // The controller has already let go of the dialog, but the widget itself is deleted later by the
  // event loop.
  QTRY_VERIFY(w.window.findChildren<CSearchingDlg*>().isEmpty());
}

void SearchControllerTest::currentDirectoryStart_data() {
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("no file: the working directory")
      << QString() << QStringList{"sub/low.txt", "top.txt"};
  QTest::newRow("a file: its directory") << "sub/low.txt" << QStringList{"sub/low.txt"};
  // The search list's pseudo-file names no directory.
  QTest::newRow("the search list") << "SrchList" << QStringList{"sub/low.txt", "top.txt"};
}

void SearchControllerTest::currentDirectoryStart() {
  QFETCH(QString, shown);
  QFETCH(QStringList, expected);
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("sub"));
  dir.Write("top.txt", "needle\n");
  dir.Write("sub/low.txt", "needle\n");
  SearchWindow w;
  // The working directory ends in a slash, yet the expected paths hold a single one, so the join
  // must not double it.
  w.working = dir.Path() + "/";
  // A name with a slash stands for a real file in the temporary directory. The empty name and the
  // pseudo-file are passed on as they are.
  if (shown.contains(QLatin1Char('/'))) {
    w.shown = dir.File(shown.toStdString());
  } else {
    w.shown = shown.toStdString();
  }
  // The paths field names another place on purpose: a current-directory search must not use it.
  w.Fill(QStringLiteral("needle"), "/elsewhere", QStringLiteral(".txt"));
  w.search.OnSearchCurrentDir();
  QStringList paths;
  for (const QString& name : expected) paths << QString::fromStdString(dir.Path() + "/") + name;
  QCOMPARE(w.Results(), paths);
  // value(0) gives an empty string when no change was recorded, so the comparison fails instead of
  // reading past the end.
  QCOMPARE(w.changes.value(0), QStringLiteral("running Searching current File's directory"));
}

void SearchControllerTest::cancelEndsTheRunKeepingItsHits() {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("big"));
  dir.Write("hit.txt", "needle\n");
  // On one thread the root's file comes first, then a scan that lasts until cancelled.
  QVERIFY(test::WriteHoleFile(dir.File("big/endless.txt"), off_t{16} << 30, "needle"));
  SearchWindow w;
  w.search.SetSearchThreads(1);
  w.search.Cancel();  // no search: nothing to cancel
  w.Fill(QStringLiteral("needle"), dir.Path(), QStringLiteral(".txt"));

  QTimer watch;
  // The timer ticks inside the search's own event loop. Waiting for the first entry makes the
  // outcome certain: hit.txt is listed and the endless file is still being scanned.
  QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
    if (w.results->GetListBox()->GetCount() > 0) w.search.Cancel();
  });
  watch.start(2);
  w.search.OnSearchPaths();
  QCOMPARE(w.Results(), QStringList{QString::fromStdString(dir.File("hit.txt"))});
  QCOMPARE(w.statuses, QStringList{"Search cancelled: 1 file holds 'needle'"});
  QVERIFY(!w.search.IsSearching() && !w.search.SearchDialog());
}

QTEST_MAIN(SearchControllerTest)
#include "search_controller_test.moc"
