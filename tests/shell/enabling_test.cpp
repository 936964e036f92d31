#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest/QtTest>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/list_wnd.h"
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
  explicit Handles(const QList<int>& ids) {
    for (int id : ids) OnCommand(id, [] {});
  }
};

const QList<int> kRuled = {
    ID_CLOSE_FILE, ID_FILE_DELETE,     ID_SAVE_SELECTION_AS, ID_FIND_FIRST,        ID_FIND_NEXT,
    ID_EDIT_CLEAR, ID_CLEAR_CLIPBOARD, ID_FIND_DELETE,       ID_COLUMN_REPLACE,    ID_EDIT_REPLACE,
    ID_EDIT_PASTE, ID_EDIT_APPEND,     ID_EDIT_CUT,          ID_PRINT_SEARCH_LIST,
};

// The rows that read the clipboard or the kind of document shown.
const QList<int> kContentRows = {ID_EDIT_PASTE,      ID_EDIT_APPEND, ID_EDIT_CUT,
                                 ID_CLEAR_CLIPBOARD, ID_FIND_DELETE, ID_COLUMN_REPLACE,
                                 ID_EDIT_REPLACE};

QList<int> EnabledAmong(const CMainFrame& frame, const QList<int>& ids) {
  QList<int> on;
  for (int id : ids) {
    if (frame.QueryCommand(id).enabled) on << id;
  }
  return on;
}

bool ButtonEnabled(const CMainFrame& frame, int id) {
  return frame.Commands()->Action(id)->isEnabled();
}

// The clipboard as another program would leave it.
void SetClipboard(const QString& kind) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (kind == QLatin1String("text")) {
    clipboard->setText(QStringLiteral("from elsewhere\n"));
  } else if (kind == QLatin1String("image")) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    clipboard->setMimeData(data);
  } else {
    clipboard->clear();
  }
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
};

void EnablingTest::fileCommandsNeedACurrentName() {
  Handles handles(kRuled);
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  frame.SetAppTarget(&handles);
  const QList<int> rows = {ID_CLOSE_FILE, ID_FILE_DELETE, ID_SAVE_SELECTION_AS, ID_FIND_FIRST,
                           ID_FIND_NEXT};
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  // The name counts, even when the file could not be loaded.
  frame.DisplayFile(fx.dir.File("missing.txt"), 0, true);
  QVERIFY(!frame.View()->Document());
  QCOMPARE(EnabledAmong(frame, rows), rows);
  frame.UpdateCommandUi();
  QVERIFY(ButtonEnabled(frame, ID_FILE_DELETE) && ButtonEnabled(frame, ID_FIND_NEXT));
  frame.DisplayFile("", 0, false);
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  frame.UpdateCommandUi();
  QVERIFY(!ButtonEnabled(frame, ID_FILE_DELETE) && !ButtonEnabled(frame, ID_FIND_NEXT));
}

// Delete (selection), and the viewer's own rows for Copy and Goto Selection.
void EnablingTest::selectionRows() {
  Handles handles(kRuled);
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  frame.SetAppTarget(&handles);
  const QList<int> rows = {ID_EDIT_CLEAR, ID_EDIT_COPY, ID_GOTO_SELECTION};
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  frame.DisplayFile(fx.dir.Write("a.txt", "one\ntwo\n"), 0, true);
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
  QTest::keyClick(frame.View(), Qt::Key_Space);
  QCOMPARE(EnabledAmong(frame, rows), rows);
  QTest::keyClick(frame.View(), Qt::Key_Escape);
  QCOMPARE(EnabledAmong(frame, rows), QList<int>());
}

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
    frame.DisplayFile(fx.dir.Write("a.bin", std::string("ab\0cd\1\2", 7)), 0, true);
    QVERIFY(frame.View()->Document() && !frame.View()->Document()->IsText());
  }
  // The toolbar follows the change at once, with no command run meanwhile.
  SetClipboard(clipboard);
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
  results->AddString(fx.dir.File("a.txt"));
  QVERIFY(frame.QueryCommand(ID_PRINT_SEARCH_LIST).enabled);
  results->ResetContent();
  QVERIFY(!frame.QueryCommand(ID_PRINT_SEARCH_LIST).enabled);
}

QTEST_MAIN(EnablingTest)
#include "enabling_test.moc"
