// The floating ruler: its two lines, its font, and the one RulerClosed of
// each way it goes.
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <memory>

#include "dialogs/ruler_dlg.h"
#include "support/quiet_raise.h"

using namespace pellora;

namespace {

// Nine blanks and a digit, eight times over, so that each tens digit stands right above the 0 of
// its column in the units line. Both lines must stay 80 characters long.
const char kTens[] =
    "         1         2         3         4         5         6         7         8";
const char kUnits[] =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QLabel* Scale(const CRulerDlg* ruler) {
  QLabel* label = ruler->findChild<QLabel*>(QStringLiteral("ruler"));
  if (!label) qFatal("no ruler control");
  return label;
}

// Sized in pixels because the test compares pixelSize(), which is -1 for a font sized in points.
QFont ViewerLikeFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(17);
  return font;
}

}  // namespace

// Qt runs all tests on one object, so Open rebuilds the owner and the ruler and resets the count.
// Destroying the owner in cleanup takes an open ruler along.
class RulerDlgTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> m_owner;
  QPointer<CRulerDlg> m_ruler;
  int m_closed = 0;

  // A null font lets the ruler keep its own. Nothing here calls show(): the ruler has to appear by
  // itself.
  void Open(const QFont* font) {
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(400, 300);
    m_owner->show();
    m_closed = 0;
    m_ruler = new CRulerDlg(font, m_owner.get());
    connect(m_ruler, &CRulerDlg::RulerClosed, this, [this] { ++m_closed; });
  }

 private Q_SLOTS:
  void initTestCase() { test::DropRaiseWarnings(); }
  void cleanup() { m_owner.reset(); }

  void showsTwoEightyColumnLinesAtOnce_data() {
    QTest::addColumn<bool>("given");
    QTest::newRow("the viewer's font") << true;
    QTest::newRow("no font") << false;
  }
  void showsTwoEightyColumnLinesAtOnce() {
    QFETCH(bool, given);
    const QFont font = ViewerLikeFont();
    Open(given ? &font : nullptr);
    QVERIFY(m_ruler->isVisible());
    QCOMPARE(m_ruler->windowTitle(), QStringLiteral("Pellora Ruler"));
    QVERIFY(m_ruler->windowFlags().testFlag(Qt::Tool));

    QLabel* scale = Scale(m_ruler);
    // One label holds both lines, so they share a font and a left edge.
    QCOMPARE(scale->text(), QString::fromLatin1(kTens) + QLatin1Char('\n') + QLatin1String(kUnits));
    const QFont shown = given ? font : m_ruler->font();
    QCOMPARE(scale->font().pixelSize(), shown.pixelSize());
    QCOMPARE(scale->font().family(), shown.family());
    // No column is cut, whatever the font's width.
    const int needed = QFontMetrics(scale->font()).horizontalAdvance(QLatin1String(kUnits));
    // contentsRect leaves out the label's frame and margins, which cannot show text.
    QVERIFY2(scale->contentsRect().width() >= needed, qPrintable(QString::number(needed)));
    QVERIFY(m_ruler->contentsRect().contains(scale->geometry()));
  }

  void eachWayOfClosingTellsOnceThenDeletes_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
    QTest::newRow("right press") << QStringLiteral("right");
  }
  void eachWayOfClosingTellsOnceThenDeletes() {
    QFETCH(QString, way);
    Open(nullptr);
    if (way == QLatin1String("escape")) {
      QTest::keyClick(m_ruler, Qt::Key_Escape);
    } else if (way == QLatin1String("close")) {
      m_ruler->close();
    } else {
      // A press alone must do, without a release, and it lands on the label that covers the ruler.
      QTest::mousePress(Scale(m_ruler), Qt::RightButton);
    }
    QCOMPARE(m_closed, 1);
    // The ruler is hidden but must still exist here; its deletion waits until FlushDeletes.
    QVERIFY(!m_ruler->isVisible());
    m_ruler->close();  // a late close of a going ruler says nothing more
    QCOMPARE(m_closed, 1);
    FlushDeletes();
    QVERIFY(m_ruler.isNull());
  }

  void otherInputLeavesItOpen() {
    Open(nullptr);
    // Return and Enter commonly accept a dialog, so the ruler has to ignore them.
    QTest::keyClick(m_ruler, Qt::Key_Return);
    QTest::keyClick(m_ruler, Qt::Key_Enter);
    QTest::mouseClick(Scale(m_ruler), Qt::LeftButton);
    // Carries out a deletion that one of the inputs might have scheduled, which would otherwise go
    // unnoticed.
    FlushDeletes();
    QVERIFY(m_ruler);
    QVERIFY(m_ruler->isVisible());
    QCOMPARE(m_closed, 0);
  }

  void destroyedWithItsParentSaysNothing() {
    Open(nullptr);
    m_owner.reset();
    // Null without FlushDeletes, because a parent deletes its children directly.
    QVERIFY(m_ruler.isNull());
    QCOMPARE(m_closed, 0);
  }
};

QTEST_MAIN(RulerDlgTest)
#include "ruler_dlg_test.moc"
