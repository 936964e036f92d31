/*
 * Checks a main frame's menus, shortcuts, command states, pane switching, help window and font
 * dialog. The tests build a FrameFixture of their own, so settings and state do not carry over;
 * those about focus or visible windows have the frame shown, the rest just have it made. Commands
 * are run by id through ExecuteCommand, and a menu is brought up to date by emitting its popup's
 * aboutToShow, the signal it sends when the user opens it.
 */
#include <QAction>
#include <QDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest/QtTest>
#include <filesystem>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "shell/command_ui.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

// The menu and keys as the user sees them.
class FrameTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void menusShowTheProgramsTexts();
  void everyAcceleratorIsBound();
  void commandsNothingHandlesAreDisabled();
  void checkMarksFollowTheState();
  void f6VisitsThePanes();
  void helpIndexShowsTheGuide();
  void fontDialogStartsAtTheViewersFont();
};

namespace {

// Notes the font the dialog would start at and answers with a fixed choice.
class NotingFontChooser final : public IFontChooser {
 public:
  // The starting fonts pile up in seen, one for each call, so back() is the latest. While answer
  // is empty the dialog counts as cancelled.
  std::optional<QFont> ChooseFont(const QFont& initial, QWidget*) override {
    seen.append(initial);
    return answer;
  }
  QList<QFont> seen;
  std::optional<QFont> answer;
};

}  // namespace

void FrameTest::menusShowTheProgramsTexts() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  const QStringList expected = {
      "&File|&Open...|&Save As...|Close File|-|Translate a file....|-|Change &Directory|-|"
      "&Print...\tCtrl+P|Print Pre&view|P&rint Setup...|Print Search List...|-|Configure...|"
      "Reset Search Data|-|&Delete|-|E&xit",
      "&Edit|Cu&t\tShft+Del|&Copy\tCtrl+C|&Append\tCtrl+A|&Paste\tCtrl+V|&Delete\tCtrl+D|"
      "Clea&r Clipbrd\tCtrl+R|-|&Find First\tShift-F3|Find &Next\tF3|&Goto Selection\tCtrl+F3|-|"
      "Find/&Replace...\tCtrl+F|F&ind/Delete...\tCtrl+I|Find/Replace Colunm...\tCtrl+M|"
      "&Set Record Length...\tCtrl+L",
      "&Search|&Specified Directory(s)\tShift-F9|-|&History List",
      "&View|&Toolbar|&Status Bar|&Line Numbers|&Options|Show First &Hit|-|&Font|&Ruler",
      "&Help|&Index|&About Pellora...",
  };
  QStringList shown;
  // A menu becomes one string: its title, then its items joined by "|", with "-" for a separator.
  // A moved, missing or renamed item thus shows up in a single comparison.
  for (QAction* popup : frame.menuBar()->actions()) {
    QStringList items = {popup->text()};
    for (QAction* item : popup->menu()->actions()) {
      items << (item->isSeparator() ? QStringLiteral("-") : item->text());
      // The key in an item's text, after the tab, is for display. The keys belong to the QShortcut
      // objects that everyAcceleratorIsBound reads; a key set on the action too would be ambiguous
      // to Qt, and neither would fire.
      QVERIFY2(item->isSeparator() || item->shortcut().isEmpty(), qPrintable(item->text()));
    }
    shown << items.join(QLatin1Char('|'));
  }
  QCOMPARE(shown, expected);
}

void FrameTest::everyAcceleratorIsBound() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  // The comparison below takes the keys of this map; the ids beside them tell the reader which
  // command a key is meant for.
  const QMap<QString, int> expected = {
      {"Ctrl+A", ID_EDIT_APPEND},     {"Ctrl+C", ID_EDIT_COPY},
      {"Ctrl+D", ID_EDIT_CLEAR},      {"Ctrl+F", ID_EDIT_REPLACE},
      {"Ctrl+I", ID_FIND_DELETE},     {"Ctrl+L", ID_SET_RECORD_LENGTH},
      {"Ctrl+M", ID_COLUMN_REPLACE},  {"Ctrl+N", ID_FILE_NEW},
      {"Ctrl+O", ID_FILE_OPEN},       {"Ctrl+P", ID_FILE_PRINT},
      {"Ctrl+R", ID_CLEAR_CLIPBOARD}, {"Ctrl+S", ID_FILE_SAVE},
      {"Ctrl+V", ID_EDIT_PASTE},      {"Alt+Backspace", ID_PREVIOUS_FILE},
      {"Shift+Del", ID_EDIT_CUT},     {"F3", ID_FIND_NEXT},
      {"Ctrl+F3", ID_GOTO_SELECTION}, {"Shift+F3", ID_FIND_FIRST},
      {"F6", ID_NEXT_PANE},           {"Shift+F6", ID_PREV_PANE},
      {"F9", ID_SEARCH_CURRENT_DIR},  {"Shift+F9", ID_SEARCH_PATHS},
      {"Ctrl+Ins", ID_EDIT_COPY},     {"Shift+Ins", ID_EDIT_PASTE},
      {"Ctrl+X", ID_EDIT_CUT},        {"Ctrl+Z", ID_EDIT_UNDO},
  };
  QStringList keys;
  for (QShortcut* shortcut : frame.Commands()->Shortcuts()) {
    // The portable form does not change with the platform or the language, so it can be compared
    // with the literals above.
    keys << shortcut->key().toString(QKeySequence::PortableText);
  }
  QStringList wanted = expected.keys();
  // The shortcuts come in the order they were made, so both lists are sorted. A key bound twice is
  // caught as well, since the map holds it once and the lists would differ in length.
  keys.sort();
  wanted.sort();
  QCOMPARE(keys, wanted);
}

void FrameTest::commandsNothingHandlesAreDisabled() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  // The frame has no document and nothing to search yet; these commands need neither.
  for (int id : {ID_FILE_OPEN, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_LINE_NUMBERS,
                 ID_VIEW_OPTIONS, ID_VIEW_FONT, ID_VIEW_RULER, ID_HELP_INDEX, ID_RESET_SEARCH_DATA,
                 ID_CHANGE_DIRECTORY, ID_TRANSLATE_FILE}) {
    QVERIFY2(frame.QueryCommand(id).enabled, qPrintable(QString::number(id)));
  }
  for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_EDIT_CUT, ID_EDIT_PASTE, ID_SEARCH_PATHS,
                 ID_SEARCH_CURRENT_DIR, ID_HISTORY_LIST, ID_FILE_NEW, ID_EDIT_UNDO, ID_FILE_SAVE}) {
    QVERIFY2(!frame.QueryCommand(id).enabled, qPrintable(QString::number(id)));
    // A disabled command is also refused when run directly, not just greyed in the menu.
    QVERIFY(!frame.ExecuteCommand(id));
  }
  // The menu shows the same states when it opens, whatever the template said.
  QMenu* file = frame.Commands()->Popups().front();
  // The actions take their states when the popup is about to open, so the signal has to come
  // before they are read.
  Q_EMIT file->aboutToShow();
  QVERIFY(frame.Commands()->Action(ID_FILE_OPEN)->isEnabled());
  // Inactive in the menu template, enabled because the frame handles it.
  QVERIFY(frame.Commands()->Action(ID_CHANGE_DIRECTORY)->isEnabled());
  QVERIFY(!frame.Commands()->Action(ID_FILE_PRINT)->isEnabled());
}

void FrameTest::checkMarksFollowTheState() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  // Counted from zero in the order File, Edit, Search, View.
  QMenu* view = frame.Commands()->Popups()[3];
  Q_EMIT view->aboutToShow();
  // The four start checked under fresh settings. A mark is read before its own command switches it
  // off.
  for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_LINE_NUMBERS, ID_VIEW_OPTIONS}) {
    QVERIFY2(frame.Commands()->Action(id)->isChecked(), qPrintable(QString::number(id)));
    QVERIFY(frame.ExecuteCommand(id));
  }
  // Sent again because the marks are renewed as the menu opens.
  Q_EMIT view->aboutToShow();
  for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_LINE_NUMBERS, ID_VIEW_OPTIONS}) {
    QVERIFY2(!frame.Commands()->Action(id)->isChecked(), qPrintable(QString::number(id)));
  }
  // The marks could change alone, so the bars and the line numbers are looked at too, the latter
  // both in the frame and in its view.
  QVERIFY(frame.ToolBar()->isHidden());
  QVERIFY(frame.OptionBarDock()->isHidden());
  QVERIFY(!frame.LineNumbersOn());
  QVERIFY(!frame.View()->LineNumbers());
}

void FrameTest::f6VisitsThePanes() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  // Without an active window Qt reports no focus widget, and the checks below would have nothing
  // to look at.
  frame.activateWindow();
  frame.View()->setFocus();
  QTest::keyClick(&frame, Qt::Key_F6);
  QWidget* first = QApplication::focusWidget();
  // The focus may sit on a child of the viewer, so being a different widget is not enough: it must
  // also lie outside the viewer. The way back accepts a child for the same reason.
  QVERIFY(first && first != frame.View() && !frame.View()->isAncestorOf(first));
  QTest::keyClick(first, Qt::Key_F6, Qt::ShiftModifier);
  QWidget* back = QApplication::focusWidget();
  QVERIFY(back == frame.View() || frame.View()->isAncestorOf(back));
}

void FrameTest::helpIndexShowsTheGuide() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  // The command returns with the dialog still open, so it can be examined here as a child of the
  // frame.
  QVERIFY(frame.ExecuteCommand(ID_HELP_INDEX));
  auto* help = frame.findChild<QDialog*>();
  QVERIFY(help && help->isVisible());
  auto* browser = help->findChild<QTextBrowser*>();
  QVERIFY(browser);
  QVERIFY(browser->toPlainText().contains(QStringLiteral("Shift+F9")));
  QVERIFY(browser->toPlainText().contains(QStringLiteral("[nnn]")));
}

void FrameTest::fontDialogStartsAtTheViewersFont() {
  // Faces that are drawn by a stand-in, and one that is installed.
  for (const char* face : {"Arial", "No Such Face", "DejaVu Sans Mono"}) {
    // Made anew for each face, because the settings file has to be written before Make creates the
    // frame that reads it.
    test::FrameFixture fx;
    std::filesystem::create_directories(fx.dir.File("config"));
    fx.dir.Write("config/PELLORA.INI",
                 std::string("[Font]\nHeight=15\nWeight=700\nFaceName=") + face + "\n");
    CMainFrame& frame = fx.Make();
    NotingFontChooser chooser;
    frame.SetFontChooser(&chooser);
    QVERIFY(frame.ExecuteCommand(ID_VIEW_FONT));
    // The answer is still empty, so this first dialog is cancelled after noting its font.
    QCOMPARE(chooser.seen.size(), 1);
    // QFontInfo tells which face is really drawn. For "No Such Face" that is a substitute, and the
    // dialog must start at the substitute, not at a name it cannot list.
    const QFontInfo drawn(frame.View()->ViewFont());
    // The real dialog, given that font, starts at the face, size and weight drawn.
    const QFont start = QFontDialog(chooser.seen.front()).currentFont();
    QCOMPARE(start.family(), drawn.family());
    QCOMPARE(QFontInfo(start).pixelSize(), drawn.pixelSize());
    // Weight=700 in the settings is Qt's Bold.
    QCOMPARE(start.weight(), QFont::Bold);
    // Cancel leaves the font as it was.
    QCOMPARE(QString::fromStdString(frame.GetLogFont().lfFaceName), QString::fromLatin1(face));
    // A choice reaches the viewer, and the next dialog starts there.
    chooser.answer = QFont(QStringLiteral("DejaVu Serif"));
    chooser.answer->setPixelSize(20);
    QVERIFY(frame.ExecuteCommand(ID_VIEW_FONT));
    // Run twice: the first run applies the chosen font, the second records that the dialog now
    // starts from it.
    QVERIFY(frame.ExecuteCommand(ID_VIEW_FONT));
    QCOMPARE(QFontInfo(frame.View()->ViewFont()).family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(QFontInfo(frame.View()->ViewFont()).pixelSize(), 20);
    QCOMPARE(chooser.seen.back().family(), QStringLiteral("DejaVu Serif"));
  }
}

// Runs the slots under an application object; the moc output follows because the Q_OBJECT class is
// defined in this source.
QTEST_MAIN(FrameTest)
#include "frame_test.moc"
