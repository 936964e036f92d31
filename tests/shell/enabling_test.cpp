/*
 * Checks which commands the main frame enables as its file name, selection, clipboard, search
 * fields and result list change. There are two views of that state: QueryCommand asks the rules at
 * the moment of the call, while a toolbar action keeps what the last refresh gave it. Tests that
 * read buttons therefore call UpdateCommandUi, let the event loop turn, or rely on the clipboard
 * change itself to refresh them. Tests of the refresh stop the frame's timer first, so that a
 * button can only follow a change the frame was told of. Command targets are declared before the
 * fixture so that they outlive the frame that points to them.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QtTest/QtTest>
#include <functional>

#include "commands/command_ids.h"
#include "dialogs/find_replace_dlg.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "shell/command_ui.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// Handles the commands whose rules are tested, for a frame that has no
// handler of its own for some of them yet: a command nobody handles is
// disabled whatever its rule says. The frame's rules come first in the chain.
class Handles final : public CommandTarget {
 public:
  // An empty handler is enough: being registered makes the command count as handled, and running
  // it changes nothing.
  explicit Handles(const QList<int>& ids) {
    for (int id : ids) OnCommand(id, [] {});
  }
};

// ID_EDIT_COPY and ID_GOTO_SELECTION are tested too but not listed, since they have handlers in
// the frame's chain already.
const QList<int> kRuled = {
    ID_CLOSE_FILE, ID_FILE_DELETE,     ID_SAVE_SELECTION_AS, ID_FIND_FIRST,        ID_FIND_NEXT,
    ID_EDIT_CLEAR, ID_CLEAR_CLIPBOARD, ID_FIND_DELETE,       ID_COLUMN_REPLACE,    ID_EDIT_REPLACE,
    ID_EDIT_PASTE, ID_EDIT_APPEND,     ID_EDIT_CUT,          ID_PRINT_SEARCH_LIST,
};

// The rows that read the clipboard or the kind of document shown.
const QList<int> kContentRows = {ID_EDIT_PASTE,      ID_EDIT_APPEND, ID_EDIT_CUT,
                                 ID_CLEAR_CLIPBOARD, ID_FIND_DELETE, ID_COLUMN_REPLACE,
                                 ID_EDIT_REPLACE};

// Keeps the order of ids, so an expected list has to name its commands in that same order to
// compare equal.
QList<int> EnabledAmong(const CMainFrame& frame, const QList<int>& ids) {
  QList<int> on;
  for (int id : ids) {
    if (frame.QueryCommand(id).enabled) on << id;
  }
  return on;
}

// Reads the action's stored state without asking the rule, so it can lag behind EnabledAmong until
// the next refresh.
bool ButtonEnabled(const CMainFrame& frame, int id) {
  return frame.Commands()->Action(id)->isEnabled();
}

// The clipboard as another program would leave it.
void SetClipboard(const QString& kind) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (kind == QLatin1String("text")) {
    clipboard->setText(QStringLiteral("from elsewhere\n"));
  } else if (kind == QLatin1String("image")) {
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here. It
    // offers an image format and no text: the clipboard is filled, yet has nothing to paste as
    // text.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    clipboard->setMimeData(data);
  } else {
    clipboard->clear();
  }
}

// Counts the toolbar's refreshes through a button whose state it alone decides.
class CountingRule final : public CommandTarget {
 public:
  // The rule captures this, so the counter has to stay in place and alive while a frame has it as
  // its target.
  CountingRule() {
    OnUpdateCommand(ID_HELP_INDEX, [this](CmdUI& ui) {
      ++refreshes;
      ui.Enable();
    });
  }
  int refreshes = 0;
};

// A frame whose slow refresh is stopped: what the toolbar shows comes from
// the changes it is told of.
CMainFrame& MakeUntimedFrame(test::FrameFixture& fx) {
  CMainFrame& frame = fx.MakeShown();
  frame.CommandUiTimer()->stop();
  // Runs the refresh still pending from showing the window; otherwise it would be taken for the
  // effect of the test's first change.
  QCoreApplication::processEvents();
  return frame;
}

}  // namespace

// Which File and Edit commands are enabled, and when.
class EnablingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fileCommandsNeedACurrentName();
  void selectionRows();
  void clipboardAndDocumentRows_data();
  void clipboardAndDocumentRows();
  void printSearchListNeedsAResult();
  void toolbarFollowsAChangeAtTheNextTurn();
  void aBurstOfChangesCostsOneRefresh();
  void anEditWhileHeldStarsTheCaption();
};

// The frame is made but not shown, and UpdateCommandUi is called by hand before each look at the
// buttons.
void EnablingTest::fileCommandsNeedACurrentName() {
  Handles handles(kRuled);
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  frame.SetAppTarget(&handles);
  const QList<int> rows = {ID_CLOSE_FILE, ID_FILE_DELETE, ID_SAVE_SELECTION_AS, ID_FIND_FIRST,
                           ID_FIND_NEXT};
  // Before any file is shown there is no current name, so all five are off.
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  // The name counts, even when the file could not be loaded.
  frame.DisplayFile(fx.dir.File("missing.txt"), 0, true);
  // Confirms that the load failed, so the rows enabled next can only be due to the name.
  QVERIFY(!frame.View()->Document());
  QCOMPARE(EnabledAmong(frame, rows), rows);
  frame.UpdateCommandUi();
  QVERIFY(ButtonEnabled(frame, ID_FILE_DELETE) && ButtonEnabled(frame, ID_FIND_NEXT));
  // An empty name takes the current one away, and the rows go off again.
  frame.DisplayFile("", 0, false);
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  frame.UpdateCommandUi();
  QVERIFY(!ButtonEnabled(frame, ID_FILE_DELETE) && !ButtonEnabled(frame, ID_FIND_NEXT));
}

// Delete (selection), and the viewer's own rows for Copy and Goto Selection.
void EnablingTest::selectionRows() {
  // Needed here for ID_EDIT_CLEAR, the one command of the three rows that kRuled lists.
  Handles handles(kRuled);
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  frame.SetAppTarget(&handles);
  const QList<int> rows = {ID_EDIT_CLEAR, ID_EDIT_COPY, ID_GOTO_SELECTION};
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  frame.DisplayFile(fx.dir.Write("a.txt", "one\ntwo\n"), 0, true);
  // Opening a file selects nothing by itself; the Space below makes the selection and Escape drops
  // it.
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  QTest::keyClick(frame.View(), Qt::Key_Space);
  QCOMPARE(EnabledAmong(frame, rows), rows);
  QTest::keyClick(frame.View(), Qt::Key_Escape);
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
}

// The rows together pin these rules: Paste needs clipboard text and a viewer that is empty or
// shows text; Append and Cut need clipboard text and a text document; Clear Clipboard needs a
// clipboard holding anything, even an image; the last three need only a text document. Each
// enabled list follows the order of kContentRows.
void EnablingTest::clipboardAndDocumentRows_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QList<int>>("enabled");
  const int paste = ID_EDIT_PASTE, append = ID_EDIT_APPEND, cut = ID_EDIT_CUT,
            clear = ID_CLEAR_CLIPBOARD, findDelete = ID_FIND_DELETE, column = ID_COLUMN_REPLACE,
            replace = ID_EDIT_REPLACE;
  QTest::newRow("nothing") << "none"
                           << "empty" << QList<int>{};
  QTest::newRow("text into an empty viewer") << "none"
                                             << "text" << QList<int>{paste, clear};
  QTest::newRow("an image, no viewer text") << "none"
                                            << "image" << QList<int>{clear};
  QTest::newRow("text document, empty clipboard")
      << "text"
      << "empty" << QList<int>{findDelete, column, replace};
  QTest::newRow("text document and text")
      << "text"
      << "text" << QList<int>{paste, append, cut, clear, findDelete, column, replace};
  QTest::newRow("text document and an image")
      << "text"
      << "image" << QList<int>{clear, findDelete, column, replace};
  QTest::newRow("binary document and text") << "binary"
                                            << "text" << QList<int>{clear};
  QTest::newRow("binary document, empty clipboard") << "binary"
                                                    << "empty" << QList<int>{};
}

void EnablingTest::clipboardAndDocumentRows() {
  QFETCH(QString, document);
  QFETCH(QString, clipboard);
  QFETCH(QList<int>, enabled);
  Handles handles(kRuled);
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  frame.SetAppTarget(&handles);
  if (document == QLatin1String("text")) {
    frame.DisplayFile(fx.dir.Write("a.txt", "one\ntwo\n"), 0, true);
  } else if (document == QLatin1String("binary")) {
    // The length is given because the data holds a zero byte: without it the string would end
    // after "ab", and the file would be plain text.
    frame.DisplayFile(fx.dir.Write("a.bin", std::string("ab\0cd\1\2", 7)), 0, true);
    // Makes sure the file was taken as binary; otherwise the binary rows would test the text
    // rules.
    QVERIFY(frame.View()->Document() && !frame.View()->Document()->IsText());
  }
  // The toolbar follows the change at once, with no command run meanwhile.
  SetClipboard(clipboard);
  // Compares in order, so it fails on a missing command, an extra one or a different sequence.
  QCOMPARE(EnabledAmong(frame, kContentRows), enabled);
  for (int id : {ID_EDIT_PASTE, ID_EDIT_APPEND, ID_EDIT_CUT})
    QVERIFY2(ButtonEnabled(frame, id) == enabled.contains(id), qPrintable(QString::number(id)));
}

void EnablingTest::printSearchListNeedsAResult() {
  Handles handles(kRuled);
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  frame.SetAppTarget(&handles);
  CListBox* results = frame.ResultList()->GetListBox();
  QVERIFY(!frame.QueryCommand(ID_PRINT_SEARCH_LIST).enabled);
  // Only a path is added and no file is written: an entry in the list is enough for the rule.
  results->AddString(fx.dir.File("a.txt"));
  QVERIFY(frame.QueryCommand(ID_PRINT_SEARCH_LIST).enabled);
  results->ResetContent();
  QVERIFY(!frame.QueryCommand(ID_PRINT_SEARCH_LIST).enabled);
}

// Each change reaches its button within one turn of the event loop, by a
// key, a click or a field's text, with no command run and no timer.
void EnablingTest::toolbarFollowsAChangeAtTheNextTurn() {
  using Step = std::function<void(CMainFrame&, test::FrameFixture&)>;
  // before brings the button to the opposite of enabled, and change is the single step that has to
  // flip it.
  struct Case {
    const char* name;
    int id;
    Step before, change;
    bool enabled;  // the button after the change
  };
  const Step none = [](CMainFrame&, test::FrameFixture&) {};
  const Step showFile = [](CMainFrame& frame, test::FrameFixture& fx) {
    frame.DisplayFile(fx.dir.Write("a.txt", "one\ntwo\n"), 0, true);
  };
  // Clicks row 0, which is the entry just added, as the list of a new frame starts empty.
  const Step pickResult = [](CMainFrame& frame, test::FrameFixture& fx) {
    frame.ResultList()->GetListBox()->AddString(fx.dir.Write("b.txt", "b\n"));
    test::ClickEntry(frame.ResultList(), 0);
  };
  const Case cases[] = {
      {"Space selects", ID_EDIT_COPY, showFile,
       [](CMainFrame& frame, test::FrameFixture&) { QTest::keyClick(frame.View(), Qt::Key_Space); },
       true},
      {"Escape drops the selection", ID_EDIT_COPY,
       [&](CMainFrame& frame, test::FrameFixture& fx) {
         // The selection has to exist first, or Escape would have nothing to drop and Copy would
         // be off from the start.
         showFile(frame, fx);
         QTest::keyClick(frame.View(), Qt::Key_Space);
       },
       [](CMainFrame& frame, test::FrameFixture&) {
         QTest::keyClick(frame.View(), Qt::Key_Escape);
       },
       false},
      {"a click selects", ID_EDIT_COPY, showFile,
       [](CMainFrame& frame, test::FrameFixture&) {
         // The point lies just inside the viewport's top left corner, on the first line of the
         // file.
         QTest::mouseClick(frame.View()->viewport(), Qt::LeftButton, {}, QPoint(5, 3));
       },
       true},
      {"the last field typed", ID_SEARCH_PATHS,
       [](CMainFrame& frame, test::FrameFixture&) {
         // Leaves the paths empty, the one field the search still lacks, so the change below
         // completes the set.
         test::FillOptions(frame, QStringLiteral("needle"), QString(), QStringLiteral(".c"));
       },
       [](CMainFrame& frame, test::FrameFixture& fx) {
         test::TypeOption(frame, IDC_PATHS, QString::fromStdString(fx.dir.Path()));
       },
       true},
      {"the text cleared", ID_SEARCH_PATHS,
       [](CMainFrame& frame, test::FrameFixture& fx) {
         // The search text is one character long, so a single Backspace empties the field.
         test::FillOptions(frame, QStringLiteral("x"), QString::fromStdString(fx.dir.Path()),
                           QStringLiteral(".c"));
       },
       [](CMainFrame& frame, test::FrameFixture&) {
         QLineEdit* edit = frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->lineEdit();
         edit->setFocus();
         QTest::keyClick(edit, Qt::Key_Backspace);
       },
       false},
      {"a result picked", ID_FILE_PRINT_PREVIEW, none, pickResult, true},
      {"a result picked over a file", ID_HISTORY_LIST, showFile, pickResult, true},
  };
  for (const Case& c : cases) {
    // A new frame for each case, so no file, selection or field text carries over from the one
    // before.
    test::FrameFixture fx;
    CMainFrame& frame = MakeUntimedFrame(fx);
    c.before(frame, fx);
    QCoreApplication::processEvents();
    // Proves that the button starts in the other state; without it a case would pass even if the
    // change had no effect.
    QVERIFY2(ButtonEnabled(frame, c.id) != c.enabled, c.name);
    c.change(frame, fx);
    QCoreApplication::processEvents();
    QVERIFY2(ButtonEnabled(frame, c.id) == c.enabled, c.name);
  }
}

void EnablingTest::aBurstOfChangesCostsOneRefresh() {
  CountingRule counter;
  test::FrameFixture fx;
  CMainFrame& frame = MakeUntimedFrame(fx);
  frame.SetAppTarget(&counter);
  // Drops what was counted while the target was being set, so the numbers below belong to the
  // burst alone.
  counter.refreshes = 0;
  // Each number differs from the one before, so each of the 20 calls really changes the text.
  for (int i = 0; i < 20; ++i)
    frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->setEditText(QString::number(i));
  frame.DisplayFile(fx.dir.Write("a.txt", "one\ntwo\n"), 0, true);
  QTest::keyClick(frame.View(), Qt::Key_Space);
  // After 22 changes nothing has been refreshed yet: a change only asks for a refresh, which waits
  // for the event loop.
  QCOMPARE(counter.refreshes, 0);
  QCoreApplication::processEvents();
  QCOMPARE(counter.refreshes, 1);
  QVERIFY(ButtonEnabled(frame, ID_EDIT_COPY));
  QCoreApplication::processEvents();
  // A second turn adds nothing, so a refresh does not ask for another one.
  QCOMPARE(counter.refreshes, 1);
}

// The Find/Replace dialog edits under the busy flag, telling the frame
// nothing else: the caption shows the edit once the flag is released.
void EnablingTest::anEditWhileHeldStarsTheCaption() {
  test::FrameFixture fx;
  CMainFrame& frame = MakeUntimedFrame(fx);
  frame.DisplayFile(fx.dir.Write("a.txt", "one foo\n"), 0, true);
  // Lets the caption settle after the file is opened, so the missing star is a true starting
  // point.
  QCoreApplication::processEvents();
  QVERIFY(!frame.windowTitle().endsWith(QLatin1Char('*')));
  frame.View()->OpenReplaceDialog();
  CFindReplaceDlg* dialog = frame.View()->ReplaceDialog();
  QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("findWhat")),
                   QStringLiteral("foo"));
  QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("replaceWith")),
                   QStringLiteral("bar"));
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("replace")), Qt::LeftButton);
  // The edit is already in the document here, but the caption is read only after the next turn,
  // when the frame has caught up.
  QVERIFY(frame.View()->Document()->IsModified());
  QCoreApplication::processEvents();
  QVERIFY2(frame.windowTitle().endsWith(QLatin1Char('*')), qPrintable(frame.windowTitle()));
}

QTEST_MAIN(EnablingTest)
#include "enabling_test.moc"
