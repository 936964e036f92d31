// The Ruler command of the frame: one ruler at a time, in the viewer's font,
// and the viewer keeps the keys.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest/QtTest>

#include "commands/command_ids.h"
#include "dialogs/ruler_dlg.h"
#include "frame_fixture.h"
#include "platform/log_font.h"
#include "shell/command_ui.h"
#include "support/quiet_raise.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// The label is looked up by its object name, so the dialog must keep that name; without such a
// child the result is null.
QLabel* Scale(const CRulerDlg* ruler) {
  return ruler->findChild<QLabel*>(QStringLiteral("ruler"));
}

// Focus can arrive late through the event loop, so the check polls. When it times out, the macro
// records the failure and leaves only this helper, not the calling test.
void FocusViewer(CMainFrame& frame) {
  frame.activateWindow();
  frame.View()->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), frame.View());
}

// This asks the frame, not the QAction; the tests check the action's own state separately.
bool RulerEnabled(const CMainFrame& frame) {
  return frame.QueryCommand(ID_VIEW_RULER).enabled;
}

}  // namespace

class RulerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::DropRaiseWarnings(); }
  void oneRulerUntilItGoes_data();
  void oneRulerUntilItGoes();
  void rulerShowsTheViewersFontAndLeavesItTheFocus();
  void rulerGoesWithTheFrame();
};

// The strings are matched in the test body, where any value other than "escape" and "close" falls
// through to the right press.
void RulerTest::oneRulerUntilItGoes_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("escape") << QStringLiteral("escape");
  QTest::newRow("close box") << QStringLiteral("close");
  QTest::newRow("right press") << QStringLiteral("right");
}

void RulerTest::oneRulerUntilItGoes() {
  QFETCH(QString, way);
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  QVERIFY(RulerEnabled(frame));

  QVERIFY(frame.ExecuteCommand(ID_VIEW_RULER));
  // QPointer turns null when the dialog is deleted, which lets the test tell a closed ruler from a
  // deleted one.
  QPointer<CRulerDlg> ruler = frame.Ruler();
  QVERIFY(ruler);
  QVERIFY(ruler->isVisible());
  QVERIFY(!RulerEnabled(frame));
  QVERIFY(!frame.Commands()->Action(ID_VIEW_RULER)->isEnabled());
  QVERIFY(!frame.ExecuteCommand(ID_VIEW_RULER));
  QCOMPARE(frame.findChildren<CRulerDlg*>().size(), 1);

  if (way == QLatin1String("escape")) {
    QTest::keyClick(ruler, Qt::Key_Escape);
  } else if (way == QLatin1String("close")) {
    ruler->close();
  } else {
    // The press lands on the label, not on the dialog around it, so it must end the ruler from
    // there too.
    QTest::mousePress(Scale(ruler), Qt::RightButton);
  }
  // Available again at once, before the old ruler is deleted.
  QVERIFY(RulerEnabled(frame));
  QVERIFY(frame.Commands()->Action(ID_VIEW_RULER)->isEnabled());
  QVERIFY(!frame.Ruler());
  // Deletion comes later through the event loop, so it is polled.
  QTRY_VERIFY(ruler.isNull());

  QVERIFY(frame.ExecuteCommand(ID_VIEW_RULER));
  QVERIFY(frame.Ruler());
  QVERIFY(frame.Ruler()->isVisible());
  QVERIFY(!RulerEnabled(frame));
}

void RulerTest::rulerShowsTheViewersFontAndLeavesItTheFocus() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  // A bold, fixed-pitch face makes a chance match with a default font unlikely when the two fonts
  // are compared below.
  LogFont wide{};
  wide.lfHeight = -23;
  wide.lfWeight = 700;
  wide.lfFaceName = "DejaVu Sans Mono";
  frame.View()->SetViewFont(&wide);
  FocusViewer(frame);

  QVERIFY(frame.ExecuteCommand(ID_VIEW_RULER));
  // Pending activation and focus events run first, or a ruler that takes the focus late would go
  // unnoticed.
  QCoreApplication::processEvents();
  QCOMPARE(QApplication::focusWidget(), frame.View());
  QCOMPARE(QApplication::activeWindow(), &frame);

  const QLabel* scale = Scale(frame.Ruler());
  QVERIFY(scale);
  const QStringList lines = scale->text().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 2);
  // Nine blanks stand before each tens digit, so 1 is over column 10 and 8 over column 80. The
  // second line has 80 digits to match.
  QCOMPARE(lines[0], QStringLiteral("         1         2         3         4         5"
                                    "         6         7         8"));
  QCOMPARE(lines[1], QStringLiteral("1234567890123456789012345678901234567890"
                                    "1234567890123456789012345678901234567890"));
  QCOMPARE(scale->font(), frame.View()->ViewFont());
  QVERIFY(scale->width() >= QFontMetrics(scale->font()).horizontalAdvance(lines[1]));
  // Keys typed next still reach the viewer, not the ruler.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QVERIFY(frame.Ruler());
}

void RulerTest::rulerGoesWithTheFrame() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  QVERIFY(frame.ExecuteCommand(ID_VIEW_RULER));
  QPointer<CRulerDlg> ruler = frame.Ruler();
  QVERIFY(frame.close());
  // Closing the frame may delete the ruler or only hide it, and both are accepted here. Once the
  // frame is destroyed, the ruler must be gone without another turn of the event loop.
  QVERIFY(!ruler || !ruler->isVisible());
  QVERIFY(!frame.Ruler());
  fx.frame.reset();
  QVERIFY(ruler.isNull());
}

QTEST_MAIN(RulerTest)
#include "ruler_test.moc"
