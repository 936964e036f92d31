/*
 * Checks where the keyboard goes in the main window: which widget has the focus at the start,
 * where the Alt letters lead, and who keeps the keys while results are browsed. Each test builds
 * its own frame and sends key events to the frame or to the focused widget. Focus changes may
 * arrive through the event loop, so many checks on it retry for a while instead of reading it
 * once.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest/QtTest>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

QWidget* Focused() {
  return QApplication::focusWidget();
}

// A pane may hand the focus to a widget inside it, so a focused descendant counts as well. With
// nothing focused the answer is false.
bool HasFocus(const QWidget* pane) {
  return Focused() && (Focused() == pane || pane->isAncestorOf(Focused()));
}

// The letter after a text's mnemonic marker, upper-cased; none without one.
QChar Mnemonic(const QString& text) {
  // "E&xt:" gives X. A marker at the very end has no letter after it and gives a null character,
  // as does a text without one.
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windowStartsInTheSearchText() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    QTRY_COMPARE(Focused(), frame.OptionBar()->Combo(IDC_SEARCH_TEXT));
    // Typed at once, the text goes where a search reads it.
    QTest::keyClicks(Focused(), QStringLiteral("mutex"));
    QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 512), "mutex");
  }

  void windowWithoutTheOptionsBarStartsInTheViewer() {
    test::FrameFixture fx;
    {
      // The setting has to be on disk before the frame is made, since the frame takes it up at its
      // start. The block ends the writer's life before that.
      ProfileFile ini(fx.IniPath());
      ini.WriteInt("Settings", "ShowOptions", 0);
      QVERIFY(ini.Save());
    }
    CMainFrame& frame = fx.MakeShown();
    QTRY_COMPARE(Focused(), static_cast<QWidget*>(frame.View()));
  }

  void fieldLabelsTakeTheKeysToTheirFields() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    COptionBar* bar = frame.OptionBar();
    // Starting from the viewer makes sure that a field found focused got there by its key.
    frame.View()->setFocus();
    const struct {
      Qt::Key key;
      int field;
    } cases[] = {{Qt::Key_P, IDC_PATHS}, {Qt::Key_T, IDC_SEARCH_TEXT}};
    for (const auto& c : cases) {
      QTest::keyClick(&frame, c.key, Qt::AltModifier);
      QTRY_COMPARE(Focused(), bar->Combo(c.field));
    }
    // Alt+X is shared by the extension field and Regular Expression: it
    // moves between them and flips nothing; Space then flips the box.
    QCheckBox* regExp = bar->Check(IDC_REGEXP);
    // Which of the two comes first is left open, so the widgets reached are gathered in a set; two
    // presses must reach two different ones.
    QSet<QWidget*> reached;
    for (int i = 0; i < 2; ++i) {
      QTest::keyClick(&frame, Qt::Key_X, Qt::AltModifier);
      QTRY_VERIFY(Focused() != nullptr);
      reached.insert(Focused());
    }
    QCOMPARE(reached, (QSet<QWidget*>{bar->Combo(IDC_EXTENSIONS), regExp}));
    QVERIFY(!regExp->isChecked());
    // The focus may be on either of the two by now. At most two more presses bring it to the box,
    // and none is sent if it is already there.
    for (int i = 0; i < 2 && Focused() != regExp; ++i)
      QTest::keyClick(&frame, Qt::Key_X, Qt::AltModifier);
    QTRY_COMPARE(Focused(), static_cast<QWidget*>(regExp));
    QTest::keyClick(regExp, Qt::Key_Space);
    QTRY_VERIFY(regExp->isChecked());
  }

  void mnemonicsOfTheBarAndTheMenusDoNotClash() {
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    QStringList texts;
    for (const QLabel* label : frame.OptionBar()->findChildren<QLabel*>()) texts << label->text();
    for (const QCheckBox* box : frame.OptionBar()->findChildren<QCheckBox*>()) texts << box->text();
    for (const QAction* menu : frame.menuBar()->actions()) texts << menu->text();
    QString letters;
    for (const QString& text : texts) {
      const QChar letter = Mnemonic(text);
      if (letter.isNull()) continue;
      // Only Ext and Regular Expression share theirs (no other letter of
      // "Ext:" is free).
      if (letter == QLatin1Char('X') && letters.contains(letter)) continue;
      // A letter is added only after this check, so the text reported is the second one to claim
      // it.
      QVERIFY2(!letters.contains(letter), qPrintable(text));
      letters += letter;
    }
    // Three field labels, four boxes and five menus, x counted once.
    QCOMPARE(letters.size(), 11);
  }

  void arrowKeysInTheResultsShowEachFileAndKeepTheKeys() {
    test::FrameFixture fx;
    const std::string a = fx.dir.Write("a.txt", "first\n");
    const std::string b = fx.dir.Write("b.txt", "second\n");
    const std::string c = fx.dir.Write("c.txt", "third\n");
    CMainFrame& frame = fx.MakeShown();
    CListBox* results = frame.ResultList()->GetListBox();
    for (const std::string& path : {a, b, c}) results->AddString(path);
    results->setFocus();
    QTRY_VERIFY(HasFocus(results));

    // The key goes to the focused widget, which may be a child of the list box.
    QTest::keyClick(Focused(), Qt::Key_Down);
    const std::string first = frame.CurrentFile();
    // The first press may land on row 0 or row 1, so the next steps are judged from wherever it
    // landed: from a, Down leads to b; from b, to c.
    QVERIFY(first == a || first == b);
    QVERIFY(HasFocus(results));
    QTest::keyClick(Focused(), Qt::Key_Down);
    QCOMPARE(frame.CurrentFile(), first == a ? b : c);
    QVERIFY(HasFocus(results));
    QTest::keyClick(Focused(), Qt::Key_Up);
    QCOMPARE(frame.CurrentFile(), first);
    QVERIFY(HasFocus(results));

    // A click shows the file and gives the viewer the keys.
    test::ClickEntry(frame.ResultList(), 2);
    QCOMPARE(frame.CurrentFile(), c);
    QTRY_VERIFY(HasFocus(frame.View()));
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
