/*
 * Checks the main window's geometry and the texts it offers to accessibility tools and as tips.
 * Settings are written to the ini file first, then the frame is made and shown, and its panes,
 * bars and outer frame are measured against the font and the available screen area. Expected sizes
 * are computed from those measurements where possible, so the same tests hold at different screen
 * ratios. The placement functions are also called directly with made-up screens.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QtTest>
#include <filesystem>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/command_table.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "panes/sts_mtr.h"
#include "shell/command_ui.h"
#include "shell/first_start.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// Toolbar actions carry their command id as data, and the button is the widget the toolbar made
// for the action. Gives null when no action has the id.
QToolButton* Button(CMainFrame& frame, int id) {
  for (QAction* action : frame.ToolBar()->actions()) {
    if (action->data().toInt() == id)
      return qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(action));
  }
  return nullptr;
}

// The part of the primary screen left over by panels and docks, in the logical pixels that widget
// geometry uses too.
QRect Available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// Must run before the frame is made, or the settings come too late. The directory is created first
// because the file goes into a subdirectory of the fixture's own.
void WriteIni(test::FrameFixture& fx, const std::string& settings) {
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", "[Settings]\n" + settings);
}

// Every pane shows at least two lines of its font, and every text of the
// bars shows whole inside the window.
void CheckEverythingShows(CMainFrame& frame) {
  // The font's height is the unit for the panes, so the limits grow with the font instead of being
  // fixed pixels.
  const int line = frame.fontMetrics().height();
  QVERIFY(Available().contains(frame.frameGeometry()));
  QVERIFY(frame.PathWnd()->height() >= line);
  QVERIFY(frame.DirList()->height() >= 2 * line);
  QVERIFY2(frame.ResultList()->height() >= 2 * line,
           qPrintable(QString::number(frame.ResultList()->height())));
  QVERIFY(frame.View()->height() >= 2 * line);
  COptionBar* bar = frame.OptionBar();
  QList<QWidget*> captions;
  for (QCheckBox* box : bar->findChildren<QCheckBox*>()) captions << box;
  for (QLabel* label : bar->findChildren<QLabel*>()) captions << label;
  for (QWidget* caption : captions) {
    // A caption's position is relative to its parent, so it is mapped to the frame before the two
    // rectangles are compared.
    const QRect inFrame(caption->mapTo(&frame, QPoint(0, 0)), caption->size());
    // A caption narrower than its size hint would have its text cut off.
    QVERIFY2(caption->width() >= caption->sizeHint().width(), qPrintable(caption->objectName()));
    QVERIFY(frame.rect().contains(inFrame));
  }
  const int ready = frame.StatusMeter()->fontMetrics().horizontalAdvance(QStringLiteral("Ready"));
  QVERIFY(frame.StatusMeter()->PaneRect(0).width() > ready);
}

}  // namespace

// Runs on a screen of ratio 1 and, as its own test, of 2.
class LayoutTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void menuItemsAreNamedByTheirCommandAlone() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    // Menus are found by position, counted from 0: 1 is Edit and, further down, 3 is View.
    QMenu* edit = frame.Commands()->Popups().at(1);
    edit->popup(frame.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(edit->isVisible());
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(edit);
    QAccessibleInterface* cut = menu->child(0);
    QCOMPARE(cut->text(QAccessible::Name), QStringLiteral("Cut"));
    QCOMPARE(cut->text(QAccessible::Accelerator), QStringLiteral("Shft+Del"));
    QCOMPARE(cut->role(), QAccessible::MenuItem);
    QCOMPARE(cut->parent()->object(), edit);
    QCOMPARE(menu->indexOfChild(cut), 0);
    QVERIFY(edit->geometry().contains(cut->rect()));
    // In a menu text a tab sets off the shortcut and an ampersand marks the mnemonic. Neither may
    // leak into the name a screen reader speaks.
    for (int i = 0; i < menu->childCount(); ++i) {
      const QString name = menu->child(i)->text(QAccessible::Name);
      QVERIFY2(!name.contains(QLatin1Char('\t')) && !name.contains(QLatin1Char('&')),
               qPrintable(name));
    }
    edit->hide();
    // Pressed through the tool, an item runs its command as a click would.
    QMenu* view = frame.Commands()->Popups().at(3);
    view->popup(frame.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(view->isVisible());
    QAccessibleInterface* lineNumbers = QAccessible::queryAccessibleInterface(view)->child(2);
    QCOMPARE(lineNumbers->text(QAccessible::Name), QStringLiteral("Line Numbers"));
    // Only the change is checked, so the test does not depend on whether line numbers are on at
    // the start.
    const bool before = frame.LineNumbersOn();
    lineNumbers->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(frame.LineNumbersOn(), !before);
  }

  void toolbarButtonsAreNamedByTheirCommandAlone() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    // The tip is the name with the shortcut in parentheses, and the bare name for a command such
    // as Open that has none here. The accessible name leaves the shortcut out in both cases.
    const struct {
      int id;
      const char* name;
      const char* tip;
    } cases[] = {{ID_EDIT_CUT, "Cut", "Cut (Shft+Del)"},
                 {ID_FIND_NEXT, "Find Next", "Find Next (F3)"},
                 {ID_FILE_OPEN, "Open", "Open"},
                 {ID_SEARCH_PATHS, "Specified Directory(s)", "Specified Directory(s) (Shift-F9)"}};
    for (const auto& c : cases) {
      QToolButton* button = Button(frame, c.id);
      QVERIFY2(button, c.name);
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
      QCOMPARE(iface->text(QAccessible::Name), QLatin1String(c.name));
      QCOMPARE(iface->text(QAccessible::Description), CommandPrompt(c.id));
      QCOMPARE(button->toolTip(), QLatin1String(c.tip));
    }
    // The table above covers four buttons exactly; this pass holds the rest to the general rule.
    // Separators have no command to name.
    for (QAction* action : frame.ToolBar()->actions()) {
      if (action->isSeparator()) continue;
      const QString name =
          QAccessible::queryAccessibleInterface(frame.ToolBar()->widgetForAction(action))
              ->text(QAccessible::Name);
      QVERIFY2(
          !name.isEmpty() && !name.contains(QLatin1Char('\t')) && !name.contains(QLatin1Char('&')),
          qPrintable(name));
    }
  }

  void firstStartShowsEveryPaneAndText() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    // Lets pending layout events run, so that the panes are measured at their settled sizes.
    QTest::qWait(0);
    CheckEverythingShows(frame);
  }

  void savedPanesShareAWindowTooSmallForThem() {
    test::FrameFixture fx;
    // The two lists ask for 2000 and 1000, more than the window has, so they must share what there
    // is and still leave the other panes their minimum.
    WriteIni(fx, "DirPane=2000\nSearchPane=1000\nMsgPane=2\nMsgPaneC=80\n");
    CMainFrame& frame = fx.MakeShown();
    QTest::qWait(0);
    CheckEverythingShows(frame);
    // Two to one, as the ideals were.
    const QList<int> lists = frame.SplitLists()->sizes();
    // Whole pixels rarely divide by three: 101 split as 67 and 34 gives 67 - 68 = -1. A difference
    // of up to 2 is therefore accepted.
    QVERIFY(qAbs(lists.value(0) - 2 * lists.value(1)) <= 2);
  }

  void savedPlacementKeepsTheWindowOnTheScreen_data() {
    QTest::addColumn<QRect>("saved");
    // The first two rows are derived from the real screen, so they fit or overlap its edges
    // whatever its size. The others are fixed numbers.
    const QRect area = Available();
    QTest::newRow("fits") << QRect(area.x() + 10, area.y() + 20, area.width() / 2,
                                   area.height() / 2);
    QTest::newRow("over the right and bottom edges")
        << QRect(area.center(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
    QTest::newRow("saved at a scale of 1 on this screen at 2") << QRect(300, 300, 600, 500);
    QTest::newRow("larger than the screen") << QRect(0, 0, 4000, 3000);
    QTest::newRow("on a screen that is gone") << QRect(-3000, 200, 500, 400);
  }

  void savedPlacementKeepsTheWindowOnTheScreen() {
    QFETCH(QRect, saved);
    test::FrameFixture fx;
    // Right and Bottom are written as left plus width and top plus height, one more than QRect's
    // own right() and bottom(). For the row 300, 300, 600 x 500 they are 900 and 800, where
    // right() gives 899.
    WriteIni(fx, QStringLiteral("Left=%1\nTop=%2\nRight=%3\nBottom=%4\n")
                     .arg(saved.left())
                     .arg(saved.top())
                     .arg(saved.left() + saved.width())
                     .arg(saved.top() + saved.height())
                     .toStdString());
    CMainFrame& frame = fx.MakeShown();
    const QRect area = Available();
    // The frame geometry includes the title bar and borders, so these must be on the screen as
    // well.
    QVERIFY(area.contains(frame.frameGeometry()));
    // Moved and shrunk no more than the screen and the bars ask.
    const QMargins margins(frame.geometry().left() - frame.frameGeometry().left(),
                           frame.geometry().top() - frame.frameGeometry().top(),
                           frame.frameGeometry().right() - frame.geometry().right(),
                           frame.frameGeometry().bottom() - frame.geometry().bottom());
    // The minimum is applied first and the screen's room last, so the screen wins when the two
    // conflict. A saved 4000 x 3000 on a 1920 x 1080 area without borders becomes 1920 x 1080.
    const QSize least = frame.minimumSizeHint();
    const QSize room = area.size().shrunkBy(margins);
    QCOMPARE(frame.size(), saved.size().expandedTo(least).boundedTo(room));
    // The exact position is demanded only if the saved rectangle fits with its borders and needs
    // no enlarging; otherwise the window has to move or change size.
    if (area.contains(saved.marginsAdded(margins)) &&
        saved.size() == saved.size().expandedTo(least))
      QCOMPARE(frame.geometry(), saved);
  }

  void placementGoesToTheScreenThatShowsMostOfIt() {
    // The second case spans x from 1800 to 2600, 120 pixels on the first screen and 680 on the
    // second, so its left edge moves to 1920. The third has 420 of its 800 pixels of width on the
    // first and is pushed back to 1920 - 800 = 1120 and 1080 - 600 = 480. The last is larger than
    // its screen and shrinks to fill it.
    const QList<QRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
      QRect wanted, kept;
    } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},
        {{1800, 50, 800, 600}, {1920, 50, 800, 600}},     // mostly on the second
        {{1500, 900, 800, 600}, {1120, 480, 800, 600}},   // mostly on the first
        {{5000, 5000, 300, 200}, {1620, 880, 300, 200}},  // on neither: the first
        {{2000, 100, 2000, 2000}, {1920, 0, 1280, 1024}},
    };
    for (const auto& c : cases) QCOMPARE(KeptOnScreen(c.wanted, screens), c.kept);
    // A first start on a small screen gives the window what it needs, within the screen.
    QCOMPARE(FirstStartPlacementIn({0, 0, 640, 480}, QSize(500, 300)).window,
             QRect(50, 50, 500, 300));
    // Here the wanted width of 500 exceeds the screen's 400, so the window starts at the left edge
    // and takes the full width; the height of 200 fits and is kept.
    QCOMPARE(FirstStartPlacementIn({0, 0, 400, 300}, QSize(500, 200)).window,
             QRect(0, 31, 400, 200));
  }

  void toolbarTipShowsAlsoWhileAnotherWindowHasTheKeys() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    // A second top-level window, placed to the right of the frame, takes the activation away; the
    // test goes on only once the frame has really lost it.
    QWidget other;
    other.setGeometry(frame.geometry().right() + 10, 0, 100, 100);
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!frame.isActiveWindow());
    QToolButton* cut = Button(frame, ID_EDIT_CUT);
    // The move is sent to the native window in frame coordinates, so Qt finds the button under the
    // pointer itself.
    QTest::mouseMove(frame.windowHandle(), cut->mapTo(&frame, cut->rect().center()));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Cut (Shft+Del)"));
    // The tip belongs to the whole application and could otherwise outlast this test.
    QToolTip::hideText();
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
