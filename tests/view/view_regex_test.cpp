// The viewer with a regular expression: the mark is the match's own bytes,
// an empty match moves the view but marks nothing, and the Find/Replace
// dialog's requests replace with groups or say why they cannot.
#include <QTest>
#include <string>
#include <vector>

#include "document/recording_services.h"
#include "support/scripted_prompts.h"
#include "view_harness.h"

using namespace pellora;
using namespace pellora::test;

namespace {

MatchOptions Rx(std::string text) {
  MatchOptions match;
  match.text = std::move(text);
  match.matchCase = true;
  match.regex = true;
  return match;
}

constexpr unsigned kRegexFlags = FR_DOWN | FR_MATCHCASE | FR_REGEX;

class Shown {
 public:
  explicit Shown(const std::vector<std::string>& lines) {
    h.view.SetServices({&meter, &pump, &clipboard, &beep, &prompts});
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    ok = h.Open(bytes);
  }
  std::string Mark() const {
    const std::string* mark = h.view.GetMarkText();
    return mark ? *mark : "(none)";
  }
  // Line i without the blank its line end became.
  std::string Line(LineIndex i) {
    CFileBuf* doc = h.view.Document();
    std::string line(doc->GetLine(doc->GetLinePosition(i)));
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  int Request(const char* find, const char* with, unsigned flags) {
    return h.view.OnFindReplace({find, with, kRegexFlags | flags});
  }

  ViewHarness h;
  bool ok = false;
  InMemoryClipboard clipboard;
  CountingBeep beep;
  ScriptedPrompts prompts;
  RecordingMeter meter;
  CountingPump pump;
};

}  // namespace

class ViewRegexTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theMarkIsTheMatch() {
    Shown s({"id 42 x", "", "abc", "tail"});
    QVERIFY(s.ok);
    // Where the literal text's mark would be.
    QVERIFY(s.h.view.FindFirstLine({"42", true, false}));
    const int left = s.h.view.GetMarkLeft();
    const int right = s.h.view.GetMarkRight();
    QVERIFY(left > 0 && right > left);
    QVERIFY(s.h.view.FindFirstLine(Rx("\\d+")));
    QCOMPARE(s.Mark(), std::string("42"));
    QCOMPARE(s.h.view.GetMarkLeft(), left);
    QCOMPARE(s.h.view.GetMarkRight(), right);
    // One byte is marked too, and the line's end is not part of it.
    QVERIFY(s.h.view.FindFirstLine(Rx("c$")));
    QCOMPARE(s.Mark(), std::string("c"));
    QCOMPARE(s.h.view.GetMarkLine(), 2);
    // An empty match moves the view to its line and marks nothing.
    QVERIFY(s.h.view.FindFirstLine(Rx("^$")));
    QCOMPARE(s.h.view.GetFindLine(), 1);
    QCOMPARE(s.h.view.GetTopLine(), 1);
    QCOMPARE(s.Mark(), std::string("(none)"));
  }

  void replaceExpandsGroupsAndMovesOn() {
    // The dialog's first find after a load starts at line 1.
    Shown s({"head", "a=1", "skip", "b=2", "c=3"});
    QVERIFY(s.ok);
    QCOMPARE(s.Request("(\\w)=(\\d)", "", FR_FINDNEXT), 1);
    QCOMPARE(s.Request("(\\w)=(\\d)", "$2:$1$$", FR_REPLACE), 1);
    QCOMPARE(s.Line(1), std::string("1:a$"));
    // The next match is shown, its own bytes marked.
    QCOMPARE(s.h.view.GetFindLine(), 3);
    QCOMPARE(s.Mark(), std::string("b=2"));
    QCOMPARE(s.Request("(\\w)=(\\d)", "<${2}>", FR_REPLACEALL), 1);
    QCOMPARE(s.Line(3), std::string("<2>"));
    QCOMPARE(s.Line(4), std::string("<3>"));
    QCOMPARE(s.Line(2), std::string("skip"));
    QVERIFY(s.prompts.asked.empty());
  }

  void faultsAreToldNotTakenForAMiss() {
    Shown s({"x(", std::string(40, 'a') + "b"});
    QVERIFY(s.ok);
    // A group the pattern lacks: told, nothing replaced, a beep.
    int beeps = s.beep.count;
    s.Request("x", "$1", FR_REPLACEALL);
    QCOMPARE(s.Line(0), std::string("x("));
    QCOMPARE(s.prompts.Texts(), std::vector<std::string>{
                                    "bad replacement at 0: no group 1 in the regular expression"});
    // A pattern refused: told with the engine's offset.
    s.prompts.asked.clear();
    QCOMPARE(s.Request("x(", "", FR_FINDNEXT), 1);
    QCOMPARE(s.prompts.asked.size(), std::size_t{1});
    QVERIFY(s.prompts.asked[0].text.rfind("bad regular expression at 2: ", 0) == 0);
    QVERIFY(s.beep.count > beeps);
    // The backtracking engine giving up: told, and the frame can see why.
    s.prompts.asked.clear();
    MatchOptions hard = Rx("(a+)+$");
    hard.pcre = true;
    QVERIFY(!s.h.view.FindFirstLine(hard));
    QCOMPARE(s.h.view.LastFindStatus(), FindStatus::kTooComplex);
    QCOMPARE(
        s.prompts.Texts(),
        std::vector<std::string>{"The pattern is too complex for line 2: the find stopped there."});
  }
};

QTEST_MAIN(ViewRegexTest)
#include "view_regex_test.moc"
