#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QtTest>

#include "frame_fixture.h"
#include "panes/command_ids.h"
#include "panes/command_table.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

QToolButton* Button(CMainFrame& frame, int id) {
  for (QAction* action : frame.ToolBar()->actions()) {
    if (action->data().toInt() == id)
      return qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(action));
  }
  return nullptr;
}

}  // namespace

// Runs on a screen of ratio 1 and, as its own test, of 2.
class LayoutTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void toolbarButtonsAreNamedByTheirCommandAlone() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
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

  void toolbarTipShowsAlsoWhileAnotherWindowHasTheKeys() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    QWidget other;
    other.setGeometry(frame.geometry().right() + 10, 0, 100, 100);
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!frame.isActiveWindow());
    QToolButton* cut = Button(frame, ID_EDIT_CUT);
    QTest::mouseMove(cut, cut->rect().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Cut (Shft+Del)"));
    QToolTip::hideText();
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
