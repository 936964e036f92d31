// The Replace dialog driven by real keys and clicks: the requests it sends,
// the buttons it enables, the one FR_DIALOGTERM of every way it goes, and
// the bytes its texts become.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "dialogs/find_replace_dlg.h"
#include "panes/fixed_font.h"
#include "platform/qt/display_text.h"
#include "support/quiet_raise.h"
#include "support/scripted_prompts.h"

using pellora::CFindReplaceDlg;
using pellora::FindReplaceRequest;
using namespace pellora;

namespace {

// Text that QTest::keyClicks cannot type (it sends Latin-1 only): one key
// event that carries it, as an input method delivers it.
void TypeText(QWidget* widget, const QString& text) {
  QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

// A closed dialog is deleted by a posted DeferredDelete event. This delivers such events for all
// objects at once, so a test can see its QPointer go null without returning to the event loop.
void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// For each test, init builds a fresh owner and dialog and records what the dialog sends. The tests
// find controls by object name, press them, and compare the record, and cleanup checks that the
// dialog went with its owner.
class FindReplaceDlgTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> m_owner;
  // Becomes null by itself when the dialog is deleted, which is how the tests observe its
  // lifetime.
  QPointer<CFindReplaceDlg> m_dlg;
  // Copies of the requests in the order they were sent.
  std::vector<FindReplaceRequest> m_requests;

  // Searches by both type and object name. A missing control ends the whole run with its name,
  // where a null pointer would crash without saying which one it was.
  template <typename T>
  T* Child(const char* name) const {
    T* child = m_dlg->findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no control %s", name);
    return child;
  }
  QLineEdit* Field(const char* name) const { return Child<QLineEdit>(name); }
  QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }
  QCheckBox* Box(const char* name) const { return Child<QCheckBox>(name); }
  void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  // On the box's mark, which a click at the middle of a wide box may miss.
  void Tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }

  int TermCount() const {
    int n = 0;
    for (const FindReplaceRequest& r : m_requests) n += r.Has(FR_DIALOGTERM) ? 1 : 0;
    return n;
  }

 private Q_SLOTS:
  void initTestCase() {
    test::UseFixedFont();
    test::DropRaiseWarnings();
  }

  void init() {
    // Cleared here and not in cleanup, because destroying the owner of an open dialog sends one
    // more FR_DIALOGTERM after the test body has ended.
    m_requests.clear();
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(400, 300);
    m_owner->show();
    m_dlg = new CFindReplaceDlg(m_owner.get());
    // Connected before Present, so that a request sent while opening would be recorded too.
    connect(m_dlg, &CFindReplaceDlg::Request, this,
            [this](const FindReplaceRequest& r) { m_requests.push_back(r); });
    m_dlg->Present();
    // Clicks and focus checks need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg));
  }

  void cleanup() {
    // Deletes the dialog too if it is still open, since the owner is its parent.
    m_owner.reset();
    FlushDeletes();
    QVERIFY(!m_dlg);
  }

  void OpensEmptyWithTheSearchButtonsDisabled() {
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Replace"));
    QVERIFY(!m_dlg->isModal());
    QVERIFY(m_dlg->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(m_dlg->parentWidget(), m_owner.get());
    QCOMPARE(Child<QLabel>("findLabel")->text(), QStringLiteral("Find what:"));
    QCOMPARE(Child<QLabel>("replaceLabel")->text(), QStringLiteral("Replace with:"));
    QCOMPARE(Box("wholeWord")->text(), QStringLiteral("Match &whole word only"));
    QCOMPARE(Box("matchCase")->text(), QStringLiteral("Match &case"));
    QVERIFY(Field("findWhat")->text().isEmpty());
    QVERIFY(Field("replaceWith")->text().isEmpty());
    QVERIFY(!Box("wholeWord")->isChecked());
    QVERIFY(!Box("matchCase")->isChecked());
    // Being the default button is what makes Enter in a field mean Find Next.
    QVERIFY(Button("findNext")->isDefault());
    QCOMPARE(QApplication::focusWidget(), Field("findWhat"));
    for (const char* name : {"findNext", "replace", "replaceAll"}) {
      QVERIFY2(!Button(name)->isEnabled(), name);
    }
    QVERIFY(Button("cancel")->isEnabled());
  }

  void LaysOutFieldsLeftBoxesBelowButtonsRight() {
    // geometry() is relative to the parent, so these comparisons hold only while the controls are
    // all direct children of the dialog.
    const QRect find = Field("findWhat")->geometry();
    const QRect repl = Field("replaceWith")->geometry();
    QVERIFY(repl.top() > find.bottom());
    QVERIFY(Child<QLabel>("findLabel")->geometry().right() < find.left());
    QVERIFY(Box("wholeWord")->geometry().top() > repl.bottom());
    QVERIFY(Box("matchCase")->geometry().top() > Box("wholeWord")->geometry().bottom());
    const char* column[] = {"findNext", "replace", "replaceAll", "cancel"};
    // Starts above the top edge so that a button at row 0 passes. Each later button must begin
    // below the bottom of the one before it.
    int above = -1;
    for (const char* name : column) {
      const QRect r = Button(name)->geometry();
      QVERIFY2(r.left() > find.right() && r.top() > above, name);
      QVERIFY2(m_dlg->rect().contains(r), name);
      above = r.bottom();
    }
    // Every text shows whole in its place.
    for (QWidget* w : m_dlg->findChildren<QWidget*>()) {
      // A line edit scrolls its text, so its size hint says nothing about text being cut off.
      if (qobject_cast<QLineEdit*>(w)) continue;
      QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->objectName()));
      QVERIFY2(m_dlg->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
  }

  void SearchButtonsFollowTheFindText() {
    QLineEdit* find = Field("findWhat");
    // Text in the replace field alone must not enable the buttons; only the find text counts.
    QTest::keyClicks(Field("replaceWith"), QStringLiteral("x"));
    QVERIFY(!Button("replace")->isEnabled());
    QTest::keyClicks(find, QStringLiteral("a"));
    for (const char* name : {"findNext", "replace", "replaceAll"}) {
      QVERIFY2(Button(name)->isEnabled(), name);
    }
    QTest::keyClick(find, Qt::Key_Backspace);
    QVERIFY(!Button("findNext")->isEnabled());
    // Neither a click nor Enter sends anything then.
    Click(Button("replaceAll"));
    // The default button is disabled now, so Enter must neither press it nor close the dialog.
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(m_requests.empty());
    QVERIFY(m_dlg->isVisible());
  }

  void EachPressSendsOneRequest_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("repl");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("press");  // a button, or "Enter" in the replace field
    QTest::addColumn<unsigned>("flags");
    QTest::newRow("find next") << "abc"
                               << "" << false << false << "findNext" << (FR_DOWN | FR_FINDNEXT);
    // This row and the next tick one box each, and different ones, so that a mix-up of the two
    // switches shows. A row with both ticked could not reveal it. The replacement text travels
    // even with a plain find.
    QTest::newRow("enter is find next")
        << "abc"
        << "xyz" << false << true << "Enter" << (FR_DOWN | FR_FINDNEXT | FR_MATCHCASE);
    QTest::newRow("replace, whole word")
        << "a b"
        << "c" << true << false << "replace" << (FR_DOWN | FR_REPLACE | FR_WHOLEWORD);
    QTest::newRow("replace all, both boxes")
        << "Foo"
        << "bar baz" << true << true << "replaceAll"
        << (FR_DOWN | FR_REPLACEALL | FR_WHOLEWORD | FR_MATCHCASE);
  }

  void EachPressSendsOneRequest() {
    QFETCH(QString, find);
    QFETCH(QString, repl);
    QFETCH(bool, whole);
    QFETCH(bool, matchCase);
    QFETCH(QString, press);
    QFETCH(unsigned, flags);
    QTest::keyClicks(Field("findWhat"), find);
    QTest::keyClicks(Field("replaceWith"), repl);
    if (whole) Click(Box("wholeWord"));
    if (matchCase) Click(Box("matchCase"));
    // Twice: the fields and boxes keep their values from one press to the next.
    for (int i = 1; i <= 2; ++i) {
      if (press == QLatin1String("Enter")) {
        QTest::keyClick(Field("replaceWith"), Qt::Key_Return);
      } else {
        Click(Button(press.toLatin1().constData()));
      }
      // The pass number is also the expected total. QCOMPARE leaves the test on a mismatch, so
      // back() below is not reached with an empty record.
      QCOMPARE(m_requests.size(), std::size_t(i));
      const FindReplaceRequest& r = m_requests.back();
      QCOMPARE(r.flags, flags);
      QCOMPARE(r.findWhat, find.toStdString());
      QCOMPARE(r.replaceWith, repl.toStdString());
      // What the view finds with: each box to its own switch.
      QVERIFY(r.Match() == (MatchOptions{find.toStdString(), matchCase, whole}));
    }
    QVERIFY(m_dlg->isVisible());
  }

  // Across Lines counts only with Regular Expression, and waits disabled,
  // keeping its check, while that is off.
  void PatternBoxesSetTheirFlags() {
    QCheckBox* regExp = Box("regExp");
    QCheckBox* across = Box("acrossLines");
    QCOMPARE(regExp->text(), QStringLiteral("Regular E&xpression"));
    QCOMPARE(across->text(), QStringLiteral("Across &Lines"));
    QVERIFY(!regExp->isChecked() && !across->isChecked() && !across->isEnabled());
    // Types the four characters a, backslash, n, b: an escape for the pattern, not a line break.
    QTest::keyClicks(Field("findWhat"), QStringLiteral("a\\nb"));
    // One tick followed by one Find Next, with the flags expected beyond FR_DOWN and FR_FINDNEXT.
    // The steps build on each other: the last one ticks only regExp, and FR_ACROSSLINES comes back
    // because the other box kept its check while disabled.
    struct Step {
      QCheckBox* click;
      unsigned flags;
      bool multiline;
    } steps[] = {
        {across, 0, false},  // disabled: the click does nothing
        {regExp, FR_REGEX, false},
        {across, FR_REGEX | FR_ACROSSLINES, true},
        {regExp, 0, false},  // across stays checked, but disabled and not sent
        {regExp, FR_REGEX | FR_ACROSSLINES, true},
    };
    for (const Step& step : steps) {
      Tick(step.click);
      QCOMPARE(across->isEnabled(), regExp->isChecked());
      Click(Button("findNext"));
      const FindReplaceRequest& r = m_requests.back();
      QCOMPARE(r.flags, FR_DOWN | FR_FINDNEXT | step.flags);
      QCOMPARE(r.Match().regex, (step.flags & FR_REGEX) != 0);
      QCOMPARE(r.Match().multiline, step.multiline);
    }
    // Each step sent exactly one request, including the first, whose tick had no effect.
    QCOMPARE(m_requests.size(), std::size(steps));
    // The opener may set the box, as the options bar's.
    m_dlg->SetRegularExpression(false);
    // Unticking from code must disable Across Lines just as a click does.
    QVERIFY(!regExp->isChecked() && !across->isEnabled());
  }

  void MnemonicsDoNotClash() {
    QString letters;
    for (const QAbstractButton* button : m_dlg->findChildren<QAbstractButton*>()) {
      const int amp = button->text().indexOf(QLatin1Char('&'));
      // Buttons without a mnemonic are passed over, so the count at the end is what notices one
      // that has lost its letter.
      if (amp < 0) continue;
      // Lower case, because Alt with a letter does not tell the cases apart: "&C" and "&c" would
      // clash.
      const QChar letter = button->text().at(amp + 1).toLower();
      QVERIFY2(!letters.contains(letter), qPrintable(button->text()));
      letters += letter;
    }
    QCOMPARE(letters.size(), 7);  // three buttons (Cancel has none) and four boxes
  }

  // Given prompts, a pattern the engines refuse is told at the press, which
  // sends nothing and leaves the text selected for mending; a literal text
  // of the same bytes goes out as it is.
  void ARefusedPatternIsToldAndNotSent() {
    test::ScriptedPrompts prompts;
    m_dlg->SetPrompts(&prompts);
    QTest::keyClicks(Field("findWhat"), QStringLiteral("foo(bar"));
    Tick(Box("regExp"));
    // Three buttons here and Enter below make four presses, hence the four identical messages. The
    // pattern is 7 characters long, and the missing parenthesis is noticed at its end, at offset
    // 7.
    for (const char* press : {"findNext", "replace", "replaceAll"}) Click(Button(press));
    QTest::keyClick(Field("replaceWith"), Qt::Key_Return);
    QVERIFY(m_requests.empty());
    QCOMPARE(prompts.Texts(), std::vector<std::string>(
                                  4, "bad regular expression at 7: missing closing parenthesis"));
    QVERIFY(prompts.asked.front().icon == PromptIcon::kExclamation);
    QCOMPARE(QApplication::focusWidget(), Field("findWhat"));
    QCOMPARE(Field("findWhat")->selectedText(), QStringLiteral("foo(bar"));
    // With the box off the same text is a literal, so it is sent and the number of prompts stays
    // at four.
    Tick(Box("regExp"));
    Click(Button("findNext"));
    QCOMPARE(m_requests.size(), std::size_t(1));
    QCOMPARE(prompts.asked.size(), std::size_t(4));
    // Closing with a bad pattern is no press: the owner hears of it at once.
    Tick(Box("regExp"));
    Click(Button("cancel"));
    // The closing request goes out although the pattern is bad again, and asks nothing.
    QCOMPARE(TermCount(), 1);
    QCOMPARE(prompts.asked.size(), std::size_t(4));
  }

  void EveryWayOfClosingSendsOneTerm_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"cancel", "escape", "close box", "parent destroyed"}) {
      QTest::newRow(how) << QString::fromLatin1(how);
    }
  }

  void EveryWayOfClosingSendsOneTerm() {
    QFETCH(QString, how);
    QTest::keyClicks(Field("findWhat"), QStringLiteral("old"));
    Click(Box("matchCase"));
    if (how == QLatin1String("cancel")) {
      Click(Button("cancel"));
    } else if (how == QLatin1String("escape")) {
      // Sent to the field that has the focus, so the key must get from there to the dialog.
      QTest::keyClick(Field("findWhat"), Qt::Key_Escape);
    } else if (how == QLatin1String("close box")) {
      QVERIFY(m_dlg->close());
    } else {
      // No close happens here: the dialog is destroyed as a child, and must still send its request
      // with the text and boxes intact.
      m_owner.reset();
    }
    // The first three ways only schedule the deletion, so it has to be carried out before the
    // pointer is checked. In the last way the dialog is already gone.
    FlushDeletes();
    QVERIFY(!m_dlg);
    // Counts requests of any kind, so closing may not send a search either.
    QCOMPARE(m_requests.size(), std::size_t(1));
    const FindReplaceRequest& r = m_requests.front();
    // The last request still carries the state of the boxes, and the text below, beside
    // FR_DIALOGTERM.
    QCOMPARE(r.flags, FR_DOWN | FR_DIALOGTERM | FR_MATCHCASE);
    QCOMPARE(r.findWhat, std::string("old"));
  }

  // The owner's Replace All pumps events; Cancel pressed meanwhile reaches it
  // as FR_DIALOGTERM, and the dialog outlives the run that pressed it.
  void CancelDuringALongRunTellsTheRun() {
    bool stopped = false;
    bool aliveAfterRun = false;
    // A second receiver beside the recorder from init, playing an owner that is busy inside its
    // handler. The click on Cancel in the loop calls this same lambda again, nested, and that
    // inner call sets stopped.
    connect(m_dlg, &CFindReplaceDlg::Request, this, [&](const FindReplaceRequest& r) {
      if (r.Has(FR_DIALOGTERM)) stopped = true;
      if (!r.Has(FR_REPLACEALL)) return;
      // The limit of 100 passes keeps the test from hanging if the cancel never arrives. Normally
      // the loop ends right after pass 3.
      for (int pass = 0; pass < 100 && !stopped; ++pass) {
        if (pass == 3) Click(Button("cancel"));
        QCoreApplication::processEvents();
      }
      // Closing hides the dialog and leaves its deletion pending, as the Replace All button is
      // still in the middle of its click. FlushDeletes below completes it.
      aliveAfterRun = !m_dlg.isNull();
    });
    QTest::keyClicks(Field("findWhat"), QStringLiteral("a"));
    Click(Button("replaceAll"));
    QVERIFY(stopped);
    QVERIFY(aliveAfterRun);
    QCOMPARE(TermCount(), 1);
    FlushDeletes();
    QVERIFY(!m_dlg);
    // The Replace All and the FR_DIALOGTERM, and nothing else.
    QCOMPARE(m_requests.size(), std::size_t(2));
  }

  void PresentBringsTheOpenDialogBackWithItsTextSelected() {
    QTest::keyClicks(Field("findWhat"), QStringLiteral("needle"));
    QTest::keyClicks(Field("replaceWith"), QStringLiteral("pin"));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Moves the focus off the find field, so that finding it there afterwards is the work of
    // Present.
    Field("replaceWith")->setFocus();

    m_dlg->Present();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg));
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), Field("findWhat"));
    QCOMPARE(Field("findWhat")->selectedText(), QStringLiteral("needle"));
    // Only the find text is selected again; the replacement must survive the second Present.
    QCOMPARE(Field("replaceWith")->text(), QStringLiteral("pin"));
    QVERIFY(m_requests.empty());
  }

  void TextsBecomeDocumentBytes_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // -1 means that all of it is kept.
    QTest::addColumn<int>("keptChars");  // how much of typed the request holds
    const QString e = QStringLiteral("\u00e9");
    QTest::newRow("utf-8") << "findWhat" << QStringLiteral("na\u00efve \u4e2d\U0001F600") << -1;
    QTest::newRow("windows-1252 only")
        << "replaceWith" << QStringLiteral("\u20ac \u201c\u2122") << -1;
    // One byte for the a and 255 times two for the rest make 511, the longest text that passes
    // uncut.
    QTest::newRow("511 bytes kept") << "findWhat" << QStringLiteral("a") + e.repeated(255) << -1;
    // 512 bytes: the last character would be split, so it goes whole.
    QTest::newRow("two-byte characters cut whole") << "findWhat" << e.repeated(256) << 255;
    // Each character takes three bytes: 170 of them make 510, and one more would need 513.
    QTest::newRow("three-byte characters cut whole")
        << "replaceWith" << QStringLiteral("\u20ac").repeated(200) << 170;
    // Here the field itself stops the input, before any conversion to bytes.
    QTest::newRow("field stops at 511 characters") << "findWhat" << QString(600, u'x') << 511;
  }

  void TextsBecomeDocumentBytes() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, keptChars);
    // Find Next is disabled without a find text, so the replaceWith rows need one. In the findWhat
    // rows it is cleared again before the typing.
    QTest::keyClicks(Field("findWhat"), QStringLiteral("a"));
    QLineEdit* edit = Field(field.toLatin1().constData());
    edit->clear();
    TypeText(edit, typed);
    Click(Button("findNext"));
    QCOMPARE(m_requests.size(), std::size_t(1));
    const FindReplaceRequest& r = m_requests.front();
    // Only the field under test is compared; the other one merely has to let the press through.
    const std::string& bytes = field == QLatin1String("findWhat") ? r.findWhat : r.replaceWith;
    const QString kept = keptChars < 0 ? typed : typed.left(keptChars);
    QCOMPARE(bytes, ToDocumentBytes(kept));
    QVERIFY(bytes.size() <= kFindReplaceTextLimit);
    // The view shows what was typed.
    QCOMPARE(DecodeLine(bytes), kept);
  }
};

QTEST_MAIN(FindReplaceDlgTest)
#include "find_replace_dlg_test.moc"
