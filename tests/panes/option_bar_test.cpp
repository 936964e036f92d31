/*
 * Sends key presses and mouse clicks to a shown COptionBar and checks its signals, its field texts
 * and its layout. The application font is set once, before the first bar exists. Each test
 * function and each data row then gets a new bar from init, and cleanup destroys it, so list
 * entries, check marks and fonts do not carry over. Widgets are looked up by command number, and
 * the bar's CheckClicked signal carries the same number back.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "commands/command_ids.h"
#include "fixed_font.h"
#include "panes/option_bar.h"

using namespace pellora::cmd;
using pellora::COptionBar;

class OptionBarTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<COptionBar> m_bar;

  // Works only for a number that Combo knows, and only because these combo boxes are editable; a
  // QComboBox that is not has no line edit.
  QLineEdit* Edit(int id) { return m_bar->Combo(id)->lineEdit(); }

 private Q_SLOTS:
  void initTestCase() { pellora::test::UseFixedFont(); }

  void init() {
    m_bar = std::make_unique<COptionBar>();
    m_bar->show();
    // The tests set focus and read child geometry at once, so the bar has to be on screen before
    // they begin.
    QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
  }

  void cleanup() { m_bar.reset(); }

  void ControlsAreFoundByNumber() {
    for (int id : {IDC_SEARCH_TEXT, IDC_PATHS, IDC_EXTENSIONS}) QVERIFY(m_bar->Combo(id));
    QCOMPARE(m_bar->Check(IDC_CHECK_CASE)->text(), QStringLiteral("&Check Case"));
    QCOMPARE(m_bar->Check(IDC_WHOLE_WORDS)->text(), QStringLiteral("&Whole"));
    QCOMPARE(m_bar->Check(IDC_DEEP_SEARCH)->text(), QStringLiteral("&Deep Search"));
    // A number of the other kind gives null, not a widget of the wrong type.
    QVERIFY(!m_bar->Combo(IDC_CHECK_CASE));
    QVERIFY(!m_bar->Check(IDC_PATHS));
  }

  void EnterReportsAndLeavesListAndTextAlone_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    // The casts make the streamed type match the int column, as QtTest requires.
    QTest::newRow("search text") << int(IDC_SEARCH_TEXT) << QStringLiteral("FOO");
    QTest::newRow("paths") << int(IDC_PATHS) << QStringLiteral("FOO");
    QTest::newRow("extensions") << int(IDC_EXTENSIONS) << QStringLiteral("FOO");
    // The typed text equals an entry here, the case where Enter could be mistaken for a pick.
    QTest::newRow("extensions, an entry's text") << int(IDC_EXTENSIONS) << QStringLiteral("foo");
  }

  void EnterReportsAndLeavesListAndTextAlone() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QComboBox* combo = m_bar->Combo(id);
    combo->addItems({QStringLiteral("foo"), QStringLiteral("foobar")});
    QSignalSpy enter(m_bar.get(), &COptionBar::EnterPressed);
    QSignalSpy picked(m_bar.get(), &COptionBar::ExtSelEndOk);
    combo->setFocus();
    // Adding entries to an empty editable combo box makes the first one current and puts "foo" in
    // the field, so it is cleared before typing.
    Edit(id)->clear();
    // Neither completed to "foobar" nor replaced by the entry "foo", nor
    // taken as a pick of that entry.
    QTest::keyClicks(combo, typed);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    QCOMPARE(combo->currentText(), typed);
    // By default Qt adds the typed text to an editable combo box's list on Return. The count of 2
    // shows that this does not happen.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(picked.count(), 0);
  }

  void ExtensionEditsAndPicksAreReported() {
    QComboBox* ext = m_bar->Combo(IDC_EXTENSIONS);
    ext->addItems({QStringLiteral(".c;.h"), QStringLiteral(".txt")});
    QSignalSpy edited(m_bar.get(), &COptionBar::ExtEditUpdate);
    QSignalSpy picked(m_bar.get(), &COptionBar::ExtSelEndOk);
    ext->setEditText(QStringLiteral(".cpp"));
    // Text set by the program is not an edit by the user, so nothing is reported.
    QCOMPARE(edited.count(), 0);
    ext->setFocus();
    QTest::keyClicks(ext, QStringLiteral(".md"));
    // One report for each key: ".md" makes three.
    QCOMPARE(edited.count(), 3);
    // Setting the index from code must not count as a pick. Down then moves from entry 0 to entry
    // 1, and only that move is reported, with index 1.
    ext->setCurrentIndex(0);
    QTest::keyClick(ext, Qt::Key_Down);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.front().front().toInt(), 1);
    QCOMPARE(ext->currentText(), QStringLiteral(".txt"));
    // Typing in the other fields is not the extension field's business.
    QTest::keyClicks(m_bar->Combo(IDC_SEARCH_TEXT), QStringLiteral("x"));
    QCOMPARE(edited.count(), 3);
  }

  void CheckBoxClicksCarryTheirNumber() {
    QSignalSpy clicked(m_bar.get(), &COptionBar::CheckClicked);
    for (int id : {IDC_CHECK_CASE, IDC_WHOLE_WORDS, IDC_DEEP_SEARCH}) {
      QCheckBox* box = m_bar->Check(id);
      // The click goes near the left edge, on the box itself, since a check box can be wider than
      // the part that takes clicks.
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      QVERIFY(box->isChecked());
      // takeFirst empties the spy again, so the next round reads its own click and not this one.
      QCOMPARE(clicked.takeFirst().front().toInt(), id);
    }
  }

  // A third row under Check Case: the bar grows taller, never wider, since a
  // small screen at a high scale has no width to spare.
  void RegularExpressionSitsUnderCheckCaseInAnyFont() {
    QCheckBox* regExp = m_bar->Check(IDC_REGEXP);
    QCOMPARE(regExp->text(), QStringLiteral("Regular E&xpression"));
    for (int pixels : {12, 24}) {
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPixelSize(pixels);
      m_bar->setFont(font);
      // No event loop runs between setFont and these reads, so the new layout must not wait for a
      // posted event.
      const QRect caseBox = m_bar->Check(IDC_CHECK_CASE)->geometry();
      const QRect whole = m_bar->Check(IDC_WHOLE_WORDS)->geometry();
      QCOMPARE(regExp->x(), caseBox.x());
      QVERIFY(regExp->y() > caseBox.bottom());
      QVERIFY(regExp->geometry().right() <= whole.right());
      // At least the hinted width, so the label is not cut off.
      QVERIFY(regExp->width() >= regExp->sizeHint().width());
      QVERIFY(regExp->geometry().bottom() <
              static_cast<const QWidget&>(*m_bar).sizeHint().height());
    }
    QSignalSpy clicked(m_bar.get(), &COptionBar::CheckClicked);
    QTest::mouseClick(regExp, Qt::LeftButton, {}, QPoint(6, regExp->height() / 2));
    QVERIFY(regExp->isChecked());
    QCOMPARE(clicked.takeFirst().front().toInt(), int(IDC_REGEXP));
  }

  void LayoutKeepsTemplateOrderInAnyFont() {
    for (int pixels : {12, 24}) {
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPixelSize(pixels);
      m_bar->setFont(font);
      QWidget* search = m_bar->Combo(IDC_SEARCH_TEXT);
      QWidget* paths = m_bar->Combo(IDC_PATHS);
      QWidget* ext = m_bar->Combo(IDC_EXTENSIONS);
      QWidget* deep = m_bar->Check(IDC_DEEP_SEARCH);
      QWidget* caseBox = m_bar->Check(IDC_CHECK_CASE);
      QWidget* whole = m_bar->Check(IDC_WHOLE_WORDS);
      QVERIFY(search->geometry().right() < paths->x());
      QVERIFY(paths->geometry().right() < ext->x());
      QVERIFY(ext->geometry().right() < deep->x());
      QVERIFY(deep->geometry().bottom() < caseBox->y());
      QVERIFY(deep->geometry().right() < whole->x());
      // Each field is tall enough for its text.
      QVERIFY(search->height() >= QFontMetrics(font).height());
      const QWidget& bar = *m_bar;  // sizeHint is public there
      // Direct children only: the line edit inside a combo box has a position relative to that
      // combo box, not to the bar.
      for (QWidget* w : m_bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY(w->geometry().top() >= 0);
        // bottom() is top plus height minus 1, so a widget that just fits still passes the strict
        // comparison.
        QVERIFY(w->geometry().bottom() < bar.sizeHint().height());
      }
    }
  }
};

QTEST_MAIN(OptionBarTest)
#include "option_bar_test.moc"
