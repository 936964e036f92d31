// The viewer's commands: the line-oriented find and its mark, Replace and
// Replace All with their questions and beeps, a Replace All stopped midway,
// the Find/Replace dialog's requests, and the clipboard and edit commands.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "document/recording_services.h"
#include "support/hooked_pump.h"
#include "support/quiet_raise.h"
#include "support/scripted_prompts.h"
#include "view_harness.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// A shown view whose services the test holds: the clipboard in memory,
// prompts answered by a script, beeps counted, the meter recorded and a real
// pump that can act once in the middle of long work.
class Commands {
 public:
  // The addresses are taken in the body, when the members below are all built. Their order here is
  // that of the fields of Services.
  Commands() { h.view.SetServices({&meter, &pump, &clipboard, &beep, &prompts}); }

  bool Open(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    return h.Open(bytes);
  }
  // Line i as the document holds it, without the blank its line end became.
  std::string Line(LineIndex i) {
    CFileBuf* doc = h.view.Document();
    std::string line(doc->GetLine(doc->GetLinePosition(i)));
    // Only one blank is taken off, so a line that ends in blanks of its own keeps them.
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (LineIndex i = 0; i < h.view.Document()->GetLineCount(); ++i) lines.push_back(Line(i));
    return lines;
  }
  // Selects lines first..last by dragging over them from the top row.
  void Select(LineIndex first, LineIndex last) {
    // Scrolling by the difference brings first to the top row, where the drag starts. The range
    // must fit in the window: Select(4, 8) drags from row 0 to row 4.
    h.view.ScrollLines(first - h.view.GetTopLine());
    h.DragRows(0, static_cast<int>(last - first));
  }
  std::string Mark() const {
    // GetMarkText gives null when nothing is marked; "(none)" lets a plain string comparison cover
    // that case too.
    const std::string* mark = h.view.GetMarkText();
    return mark ? *mark : "(none)";
  }

  ViewHarness h;
  InMemoryClipboard clipboard;
  CountingBeep beep;
  ScriptedPrompts prompts;
  RecordingMeter meter;
  HookedPump pump;
};

// Counts from 0, so line i reads "line i" and a line that has moved still shows its old index.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

template <typename T>
T* Control(CFindReplaceDlg* dlg, const char* name) {
  T* control = dlg->findChild<T*>(QString::fromLatin1(name));
  // Ends the test program with the name of the control, instead of going on with a null pointer.
  if (!control) qFatal("no control %s", name);
  return control;
}

void Click(CFindReplaceDlg* dlg, const char* button) {
  QTest::mouseClick(Control<QPushButton>(dlg, button), Qt::LeftButton);
}

void Type(CFindReplaceDlg* dlg, const char* field, const char* text) {
  QTest::keyClicks(Control<QLineEdit>(dlg, field), QString::fromLatin1(text));
}

}  // namespace

class ViewCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::DropRaiseWarnings(); }

  void findIsLineOriented() {
    Commands c;
    QVERIFY(c.Open({"abc", "x abc abc", "zz", "y abc"}));
    // The flags after the text are match case and whole words, as the searches for zz and ZZ below
    // and the whole-word test show.
    QVERIFY(c.h.view.FindFirstLine({"abc", false, false}));
    QCOMPARE(c.h.view.GetTopLine(), 0);
    QCOMPARE(c.Mark(), std::string("abc"));
    QCOMPARE(c.h.view.GetMarkLine(), 0);
    QCOMPARE(c.h.view.GetMarkLeft(), 0);
    QVERIFY(c.h.view.GetMarkRight() > 0);
    // The rest of a hit line is skipped: the next hit is the next line holding the text.
    QVERIFY(c.h.view.FindNextLine({"ABC", false, false}, true));
    QCOMPARE(c.h.view.GetFindLine(), 1);
    QCOMPARE(c.h.view.GetTopLine(), 1);
    // Two characters, x and a blank, stand before the first abc, each W() wide in the fixed font.
    // The mark is on the first of the line's two hits.
    QCOMPARE(c.h.view.GetMarkLeft(), 2 * c.h.W());
    QVERIFY(c.h.view.FindNextLine({"abc", false, false}, true));
    QCOMPARE(c.h.view.GetFindLine(), 3);
    // After the last hit, in the last line: at once and from then on.
    QVERIFY(!c.h.view.FindNextLine({"abc", false, false}, true));
    QCOMPARE(c.h.view.GetFindLine(), 3);
    QCOMPARE(c.h.view.GetTopLine(), 3);
    QVERIFY(!c.h.view.FindNextLine({"zz", false, false}, true));
    // Find First starts again at line 0.
    QVERIFY(c.h.view.FindFirstLine({"zz", true, false}));
    QCOMPARE(c.h.view.GetFindLine(), 2);
    QVERIFY(!c.h.view.FindFirstLine({"ZZ", true, false}));
  }

  void findMarksThePrefix_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("mark");  // empty: no mark
    QTest::newRow("the text") << QByteArray("abxcd") << QByteArray("abxcd");
    // The line is found all the same; a mark needs at least two characters.
    QTest::newRow("one letter marks nothing") << QByteArray("q") << QByteArray();
    QTest::newRow("the prefix of a gap") << QByteArray("ab[3]cd") << QByteArray("ab");
    QTest::newRow("a one-letter prefix") << QByteArray("x[1]c") << QByteArray();
    // The search text is a backslash, a bracket and q. The backslash makes the bracket ordinary
    // text and is itself left out of the mark.
    QTest::newRow("a literal bracket") << QByteArray("\\[q") << QByteArray("[q");
  }
  void findMarksThePrefix() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, mark);
    Commands c;
    QVERIFY(c.Open({"zero", "one abxcd [q x c"}));
    c.h.view.SetMark("zero ", "zero", 0, 0, true);  // an earlier mark
    QVERIFY(c.h.view.FindFirstLine({text.toStdString(), false, false}));
    QCOMPARE(c.h.view.GetFindLine(), 1);
    if (mark.isEmpty()) {
      QCOMPARE(c.Mark(), std::string("(none)"));
    } else {
      QCOMPARE(c.Mark(), mark.toStdString());
      QCOMPARE(c.h.view.GetMarkLine(), 1);
      QVERIFY(c.h.view.GetMarkRight() > c.h.view.GetMarkLeft());
    }
  }

  void replaceChangesTheFirstOccurrenceAndMovesOn() {
    Commands c;
    // With " foo" the line is kMaxLineBytes - 6 bytes long. Putting the 11 bytes of "longer text"
    // for 3 adds 8 and ends 2 over the limit.
    const std::string tooLong(kMaxLineBytes - 10, 'w');
    QVERIFY(c.Open({"zero", "foo and foo", "none", "foo", tooLong + " foo"}));
    QVERIFY(c.h.view.FindFirstLine({"foo", false, false}));
    QVERIFY(c.h.view.ReplaceLine({"foo", false, false}, "bar"));
    QCOMPARE(c.Line(1), std::string("bar and foo"));
    QCOMPARE(c.h.view.GetFindLine(), 3);
    QCOMPARE(c.h.view.GetTopLine(), 3);
    QCOMPARE(c.h.view.VisibleLines().front(), std::string("foo "));
    QVERIFY(c.h.view.ReplaceLine({"foo", false, false}, "bar"));
    QCOMPARE(c.Line(3), std::string("bar"));
    QCOMPARE(c.h.view.GetFindLine(), 4);
    // A line the replacement would make too long is refused, with a beep.
    QVERIFY(!c.h.view.ReplaceLine({"foo", false, false}, "longer text"));
    QCOMPARE(c.Line(4), tooLong + " foo");
    QCOMPARE(c.h.view.GetFindLine(), 4);
    // This counts the whole test: the two replacements that worked made no beep.
    QCOMPARE(c.beep.count, 1);
    QCOMPARE(c.Line(1), std::string("bar and foo"));
    QVERIFY(c.h.view.Document()->IsModified());
  }

  // The document's column is the first occurrence of the text, which with
  // Whole Words may be inside a longer word: the replacement goes to the word.
  void wholeWordReplacementsGoToTheWord() {
    Commands c;
    QVERIFY(c.Open({"start", "food foo", "foobar", "foo foodie"}));
    QVERIFY(c.h.view.FindFirstLine({"foo", false, true}));
    QVERIFY(c.h.view.ReplaceLine({"foo", false, true}, "bar"));
    // The first foo is at column 0, inside food; the whole word starts at column 5.
    QCOMPARE(c.Line(1), std::string("food bar"));
    QVERIFY(c.h.view.ReplaceAll({"FOO", false, true}, "baz"));
    QCOMPARE(c.Lines(), (std::vector<std::string>{"start", "food bar", "foobar", "baz foodie"}));
    // The foo left inside foodie is no whole word, so it must not raise the question of another
    // pass.
    QCOMPARE(c.prompts.asked.size(), std::size_t{0});
  }

  void replaceAllPasses_data() {
    QTest::addColumn<int>("line7Count");
    QTest::addColumn<int>("answer");  // -1: none expected
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArray>("line7");
    QTest::newRow("once in lines 3 and 7") << 1 << -1 << 0 << QByteArray("a bar");
    // A pass changes the first occurrence in each line: "a foo foo" becomes "a bar foo", and the
    // question comes because one is left. After Yes the second pass makes it "a bar bar" and
    // nothing more is asked.
    QTest::newRow("twice in line 7, another pass")
        << 2 << int(PromptAnswer::kYes) << 1 << QByteArray("a bar bar");
    QTest::newRow("twice in line 7, no other pass")
        << 2 << int(PromptAnswer::kNo) << 1 << QByteArray("a bar foo");
  }
  void replaceAllPasses() {
    QFETCH(int, line7Count);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(QByteArray, line7);
    Commands c;
    std::vector<std::string> lines = Numbered(10);
    lines[3] = "foo b";
    lines[7] = line7Count == 1 ? "a foo" : "a foo foo";
    QVERIFY(c.Open(lines));
    // When the script is empty ScriptedPrompts answers by itself but still records the prompt, so
    // a question too many shows in the count below.
    if (answer >= 0) c.prompts.answers.push_back(PromptAnswer(answer));
    QCOMPARE(c.h.view.GetFindLine(), 0);
    QVERIFY(c.h.view.ReplaceAll({"foo", false, false}, "bar"));
    QCOMPARE(c.Line(3), std::string("bar b"));
    QCOMPARE(c.Line(7), line7.toStdString());
    QCOMPARE(int(c.prompts.asked.size()), questions);
    for (const Prompt& p : c.prompts.asked) {
      QCOMPARE(p.text, std::string("Reached End of File  - there are more strings to change\n"
                                   "Make another Pass?"));
      QCOMPARE(p.caption, std::string("Replace All Function"));
      QVERIFY(p.buttons == PromptButtons::kYesNo);
    }
    // One beep ends the command, whether it took one pass or two.
    QCOMPARE(c.beep.count, 1);
    // Read from the window: it shows the new text and is still at the top of the document.
    QCOMPARE(c.h.view.VisibleLines()[3], std::string("bar b "));
  }

  // A long Replace All with Multitask on handles events between lines;
  // Escape in the viewer or Cancel in the dialog stops it, keeping what it
  // changed, with the beep of its end.
  void replaceAllStops_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape in the viewer") << true;
    QTest::newRow("Cancel in the dialog") << false;
  }
  void replaceAllStops() {
    QFETCH(bool, byEscape);
    Commands c;
    // Each line is a hit, so the first unchanged line shows where the run stopped.
    QVERIFY(c.Open(std::vector<std::string>(20000, "old text")));
    // Comes after Open, whose own options would otherwise replace these and with them multitask.
    c.h.view.SetOptions({.tabSize = 8, .leftMargin = 0.5f, .multitask = true});
    c.h.view.OpenReplaceDialog();
    // A QPointer turns null once the dialog is deleted, which the last check of this test relies
    // on.
    QPointer<CFindReplaceDlg> dlg = c.h.view.ReplaceDialog();
    QVERIFY(dlg);
    Type(dlg, "findWhat", "old");
    Type(dlg, "replaceWith", "new");
    c.pump.once = [&] {
      QVERIFY(c.h.view.IsRunActive());
      QVERIFY(c.h.view.BusyGate().IsBusy());
      if (byEscape) {
        QTest::keyClick(&c.h.view, Qt::Key_Escape);
      } else {
        Click(dlg, "cancel");
      }
    };
    // Returns only when the run is over, so its results can be checked at once.
    Click(dlg, "replaceAll");
    // The hook is emptied when it runs; if it were still set, nothing would have stopped the run.
    QVERIFY(!c.pump.once);
    QVERIFY(!c.h.view.IsRunActive());
    QVERIFY(!c.h.view.BusyGate().IsBusy());
    QCOMPARE(c.Line(0), std::string("new text"));
    QCOMPARE(c.Line(1), std::string("old text"));
    QCOMPARE(c.Line(19999), std::string("old text"));
    QCOMPARE(c.beep.count, 1);
    QCOMPARE(c.prompts.asked.size(), std::size_t{0});
    QCOMPARE(c.meter.values.back(), 0);
    // Escape stops the run and leaves the dialog open, while Cancel closes it as well.
    QCOMPARE(c.h.view.ReplaceDialog() == nullptr, !byEscape);
    // No event loop runs between these lines, so a posted deletion of the closed dialog has to be
    // carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dlg.isNull(), !byEscape);
  }

  void dialogRequests() {
    Commands c;
    QVERIFY(c.Open({"zero", "a foo", "b", "foo foo", "c foo"}));
    c.h.view.OpenReplaceDialog();
    CFindReplaceDlg* dlg = c.h.view.ReplaceDialog();
    QVERIFY(dlg && dlg->isVisible());
    c.h.view.OpenReplaceDialog();  // brings the same one forward
    QCOMPARE(c.h.view.ReplaceDialog(), dlg);
    Type(dlg, "findWhat", "foo");
    Type(dlg, "replaceWith", "X");
    Click(dlg, "findNext");
    QCOMPARE(c.h.view.GetFindLine(), 1);
    QCOMPARE(c.Mark(), std::string("foo"));
    Click(dlg, "replace");
    QCOMPARE(c.Line(1), std::string("a X"));
    QCOMPARE(c.h.view.GetFindLine(), 3);
    // Refused while another command holds the busy flag.
    QVERIFY(c.h.view.BusyGate().TryHold());
    Click(dlg, "replaceAll");
    QCOMPARE(c.beep.count, 1);
    QCOMPARE(c.Line(3), std::string("foo foo"));
    c.h.view.BusyGate().Release();
    c.prompts.answers.push_back(PromptAnswer::kYes);
    // Drops what earlier commands reported, so that front() is the first value of this run.
    c.meter.values.clear();
    Click(dlg, "replaceAll");
    QCOMPARE(c.Lines(), (std::vector<std::string>{"zero", "a X", "b", "X X", "c X"}));
    QCOMPARE(c.prompts.asked.size(), std::size_t{1});  // line 3 held it twice
    QCOMPARE(c.beep.count, 2);
    // The meter starts at 5, as many as the document has lines, and is back at 0 at the end.
    QCOMPARE(c.meter.values.front(), 5);
    QCOMPARE(c.meter.values.back(), 0);
    // A find that reached the end starts again from line 1.
    Click(dlg, "findNext");
    QCOMPARE(c.beep.count, 3);
    // Cancel makes the view let go of the dialog, so the next opening builds a new one.
    Click(dlg, "cancel");
    QVERIFY(!c.h.view.ReplaceDialog());
    c.h.view.OpenReplaceDialog();
    QVERIFY(c.h.view.ReplaceDialog() && c.h.view.ReplaceDialog() != dlg);
  }

  void deleteSelection() {
    Commands c;
    QVERIFY(c.Open(Numbered(30)));
    c.h.view.DeleteSelection();  // no selection made: nothing happens
    QCOMPARE(c.h.view.GetLineCount(), 30);
    c.Select(10, 12);
    c.h.view.DeleteSelection();
    QCOMPARE(c.h.view.GetLineCount(), 27);
    QCOMPARE(c.h.view.GetTopLine(), 9);
    QCOMPARE(c.Line(10), std::string("line 13"));
    QCOMPARE(c.h.view.VisibleLines()[1], std::string("line 13 "));
    QVERIFY(!c.h.view.IsSelActive());
    QCOMPARE(c.h.view.GetSelEnd(), 0);
    // The selection went with its lines; if it were still active, this call would delete more.
    c.h.view.DeleteSelection();
    QCOMPARE(c.h.view.GetLineCount(), 27);
  }

  void pasteGoesAfterTheSelectionsFirstLine() {
    Commands c;
    QVERIFY(c.Open(Numbered(30)));
    // The length is needed to keep the closing NUL: two lines of 4 bytes and the NUL make 9.
    c.clipboard.SetText(std::string("p1\r\np2\r\n\0", 9));
    c.Select(4, 8);
    c.h.view.PasteClipboard();
    QCOMPARE(c.h.view.GetLineCount(), 32);
    QCOMPARE(c.Line(4), std::string("line 4"));
    QCOMPARE(c.Line(5), std::string("p1"));
    QCOMPARE(c.Line(6), std::string("p2"));
    QCOMPARE(c.Line(7), std::string("line 5"));
    QCOMPARE(c.h.view.GetTopLine(), 3);
    QVERIFY(!c.h.view.IsSelActive());
  }

  void appendFollowsTheOldText_data() {
    QTest::addColumn<QByteArray>("old");  // empty: the clipboard holds no text
    QTest::addColumn<QByteArray>("result");
    // The lengths take in the closing NUL: x, CR, LF and NUL are 4 bytes. The new line overwrites
    // the old NUL, and one NUL ends the result.
    QTest::newRow("after a line") << QByteArray("x\r\n", 4) << QByteArray("x\r\ny \r\n", 8);
    QTest::newRow("over trailing NULs")
        << QByteArray("x\r\n\0\0\0", 6) << QByteArray("x\r\ny \r\n", 8);
    // The blank after y is what its line end became in the document; the copy puts CR and LF after
    // it.
    QTest::newRow("without text it copies") << QByteArray() << QByteArray("y \r\n", 5);
  }
  void appendFollowsTheOldText() {
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, result);
    Commands c;
    QVERIFY(c.Open({"w", "y", "z"}));
    // An empty old value leaves the clipboard with no text at all, rather than with an empty text.
    if (!old.isEmpty()) c.clipboard.SetText(old.toStdString());
    c.Select(1, 1);
    c.h.view.AppendSelection();
    QCOMPARE(c.clipboard.GetText(), std::optional<std::string>(result.toStdString()));
  }

  void pasteIntoEmptyMakesClipbrd() {
    Commands c;
    QSignalSpy titles(&c.h.view, &CFileView::TitleChanged);
    c.clipboard.SetText(std::string("b\r\na\r\nc\r\n\0", 10));
    c.h.view.PasteIntoEmpty();
    QCOMPARE(c.h.view.GetName(), std::string("Clipbrd"));
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.front().front().toString(), QStringLiteral("Clipbrd"));
    // The lines keep the clipboard's order, and the closing NUL adds no fourth line.
    QCOMPARE(c.Lines(), (std::vector<std::string>{"b", "a", "c"}));
    QCOMPARE(c.h.view.GetLineCount(), 3);
    QCOMPARE(c.h.view.VisibleLines().size(), std::size_t{3});
    QVERIFY(c.h.view.Document()->IsModified());

    // A shown document goes only when the guard agrees.
    int asked = 0;
    bool agree = false;
    // Set only now, as the first paste had no document to discard.
    c.h.view.SetDiscardGuard([&] {
      ++asked;
      return agree;
    });
    QVERIFY(c.Open({"kept"}));
    c.h.view.PasteIntoEmpty();
    // The paste alone accounts for the 1: opening the file did not ask the guard.
    QCOMPARE(asked, 1);
    QCOMPARE(c.Lines(), (std::vector<std::string>{"kept"}));
    QVERIFY(c.h.view.GetName() != "Clipbrd");
    // The guard holds agree by reference, so this changes its next answer. The clipboard still has
    // its text, and the same paste now goes through.
    agree = true;
    c.h.view.PasteIntoEmpty();
    QCOMPARE(c.Lines(), (std::vector<std::string>{"b", "a", "c"}));
  }
};

QTEST_MAIN(ViewCommandsTest)
#include "view_commands_test.moc"
