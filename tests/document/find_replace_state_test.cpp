#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/find_replace_state.h"
#include "document/recording_services.h"

namespace pellora {
namespace {

constexpr const char* kAnotherPass =
    "Reached End of File  - there are more strings to change\nMake another Pass?";

// A document filled by pasting, as the viewer fills a new one, and the
// viewer's find state over it.
struct Shown {
  explicit Shown(const std::vector<std::string>& lines) {
    doc.SetTabSize(0);
    std::string block;
    for (const std::string& l : lines) block += l + "\r\n";
    services.clipboard.SetText(block + '\0');
    EXPECT_TRUE(doc.PasteLines(-1));
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (POSITION p = doc.Lines().GetHeadPosition(); p;) out.emplace_back(doc.Lines().GetNext(p));
    return out;
  }
  void Answer(const std::vector<PromptAnswer>& answers) {
    services.messages.answers.assign(answers.begin(), answers.end());
  }
  const std::vector<Prompt>& Asked() const { return services.messages.asked; }

  test::TestServices services;
  CFileBuf doc{services.Get()};
  FindReplaceState state{services.Get()};
};

TEST(FindReplaceState, FindNextLineMovesPastTheHitLineAndRestsOnTheLastAfterAMiss) {
  Shown s({"abc", "x abc abc", "zz", "y ABC", "end"});
  FindReplaceState& state = s.state;
  state.BeforeFirstLine();
  EXPECT_TRUE(state.FindNextLine(s.doc, {"abc"}));
  EXPECT_EQ(state.FindLine(), 0);
  // The rest of a hit line is skipped.
  EXPECT_TRUE(state.FindNextLine(s.doc, {"abc"}));
  EXPECT_EQ(state.FindLine(), 1);
  EXPECT_EQ(state.FindCol(), 2);
  EXPECT_FALSE(state.FindNextLine(s.doc, {"abc", true}));
  EXPECT_EQ(state.FindLine(), 4);
  // On the last line a find fails at once and the position stays.
  state.SetPosition({4, 3});
  EXPECT_FALSE(state.FindNextLine(s.doc, {"end"}));
  EXPECT_EQ(state.FindLine(), 4);
  EXPECT_EQ(state.FindCol(), 3);
  // From there the dialog's find starts over at line 1; from elsewhere it goes on.
  state.StartOverAtEnd(s.doc.GetLineCount());
  EXPECT_EQ(state.FindLine(), 0);
  EXPECT_EQ(state.FindCol(), 0);
  state.SetPosition({2, 1});
  state.StartOverAtEnd(s.doc.GetLineCount());
  EXPECT_EQ(state.FindLine(), 2);
  EXPECT_TRUE(state.FindNextLine(s.doc, {"ABC", true}));
  EXPECT_EQ(state.FindLine(), 3);
}

TEST(FindReplaceState, ReplaceInFindLineTakesTheLineItselfAndKeepsThePosition) {
  const std::string tooLong(kMaxLineBytes - 3, 'w');
  Shown s({"foo and foo", "food foo", tooLong + "foo"});
  EXPECT_TRUE(s.state.ReplaceInFindLine(s.doc, {"foo"}, "bar"));
  EXPECT_EQ(s.state.FindLine(), 0);
  // Whole Words: the document's column is inside "food", the word is after it.
  s.state.SetPosition({1, 0});
  EXPECT_TRUE(s.state.ReplaceInFindLine(s.doc, {"foo", false, true}, "bar"));
  s.state.SetPosition({2, 0});
  EXPECT_FALSE(s.state.ReplaceInFindLine(s.doc, {"foo"}, "bar bar"));
  EXPECT_FALSE(s.state.ReplaceInFindLine(s.doc, {"absent"}, "x"));
  EXPECT_EQ(s.Lines(), (std::vector<std::string>{"bar and foo", "food bar", tooLong + "foo"}));
  EXPECT_EQ(s.state.FindLine(), 2);
  EXPECT_TRUE(s.Asked().empty());
}

struct PassCase {
  const char* name;
  std::vector<std::string> lines;
  FindReplaceState::Position from;
  MatchOptions match;
  const char* repl;
  std::vector<PromptAnswer> answers;
  std::vector<std::string> after;
  std::size_t questions;
  std::int64_t total;
};

TEST(FindReplaceState, ReplaceAllMakesAnotherPassOnlyWhenTheUserWantsIt) {
  const PassCase cases[] = {
      {"once per line: no question",
       {"zero", "foo b", "x", "a foo"},
       {0, 0},
       {"foo"},
       "bar",
       {},
       {"zero", "bar b", "x", "a bar"},
       0,
       2},
      {"twice in a line, another pass",
       {"zero", "foo b", "x", "a foo foo"},
       {0, 0},
       {"foo"},
       "bar",
       {PromptAnswer::kYes},
       {"zero", "bar b", "x", "a bar bar"},
       1,
       3},
      {"twice in a line, no other pass",
       {"zero", "foo b", "x", "a foo foo"},
       {0, 0},
       {"foo"},
       "bar",
       {PromptAnswer::kNo},
       {"zero", "bar b", "x", "a bar foo"},
       1,
       2},
      // A pass from the find position leaves the lines above it to the next.
      {"from the middle, the top in the next pass",
       {"foo 0", "foo 1", "foo 2", "foo 3"},
       {2, 0},
       {"foo"},
       "bar",
       {PromptAnswer::kYes},
       {"bar 0", "bar 1", "bar 2", "bar 3"},
       1,
       4},
      // The replacement holds the text: every pass finds work, until No.
      {"work for every pass",
       {"a", "-"},
       {0, 0},
       {"a"},
       "aa",
       {PromptAnswer::kYes, PromptAnswer::kYes, PromptAnswer::kNo},
       {"aaaa", "-"},
       3,
       3},
      {"whole words go to the word",
       {"start", "food foo", "foobar", "FOO foodie"},
       {0, 0},
       {"foo", false, true},
       "baz",
       {},
       {"start", "food baz", "foobar", "baz foodie"},
       0,
       2},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s(c.lines);
    s.state.SetPosition(c.from);
    s.Answer(c.answers);
    ReplaceTally tally = s.state.ReplaceAll(s.doc, c.match, c.repl, false);
    EXPECT_EQ(s.Lines(), c.after);
    EXPECT_EQ(tally.total, c.total);
    EXPECT_EQ(tally.tooLong, 0);
    ASSERT_EQ(s.Asked().size(), c.questions);
    for (const Prompt& p : s.Asked()) {
      EXPECT_EQ(p.text, kAnotherPass);
      EXPECT_EQ(p.caption, "Replace All Function");
      EXPECT_EQ(p.buttons, PromptButtons::kYesNo);
    }
    EXPECT_EQ(s.services.pump.calls, 0);  // no yield asked for
    EXPECT_FALSE(s.state.IsRunActive());
  }
}

TEST(FindReplaceState, ReplaceAllStopsBetweenLinesWhenAskedWhileYielding) {
  Shown s(std::vector<std::string>(50, "old text"));
  int yieldsWhileRunning = 0;
  s.services.pump.during = [&] {
    yieldsWhileRunning += s.state.IsRunActive();
    s.state.StopRun();
  };
  EXPECT_EQ(s.state.ReplaceAll(s.doc, {"old"}, "new", true).total, 1);
  EXPECT_EQ(yieldsWhileRunning, 1);
  EXPECT_FALSE(s.state.IsRunActive());
  std::vector<std::string> lines = s.Lines();
  EXPECT_EQ(lines[0], "new text");
  EXPECT_EQ(lines[1], "old text");
  EXPECT_EQ(lines[49], "old text");
  EXPECT_TRUE(s.Asked().empty());
  EXPECT_EQ(s.services.meter.values, std::vector<int>{1});
  // Asked when no run is under way, it does not stop the next.
  s.state.StopRun();
  s.services.pump.during = nullptr;
  s.state.SetPosition({0, 0});
  EXPECT_EQ(s.state.ReplaceAll(s.doc, {"old"}, "new", true).total, 49);
  EXPECT_EQ(s.services.pump.calls, 50);
  // The meter follows the pass down to the last line's share.
  const std::vector<int>& shown = s.services.meter.values;
  EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 98);
}

// The lines a replacement would make too long stay, each counted once a
// pass though the pass meets the first of them twice (as its first hit,
// then from the find position). A pass over every line that changed
// nothing is not offered again.
TEST(FindReplaceState, ReplaceAllLeavesLinesThatWouldGrowTooLongAndCountsThem) {
  const std::string longLine = std::string(4000, 'x') + " foo";
  const std::string repl(100, 'r');
  Shown s({"none", longLine, "foo a", longLine});
  s.Answer({PromptAnswer::kNo});
  ReplaceTally tally = s.state.ReplaceAll(s.doc, {"foo"}, repl, false);
  EXPECT_EQ(s.Lines(), (std::vector<std::string>{"none", longLine, repl + " a", longLine}));
  EXPECT_EQ(tally.total, 1);
  EXPECT_EQ(tally.tooLong, 2);
  s.Answer({PromptAnswer::kYes, PromptAnswer::kYes});
  tally = s.state.ReplaceAll(s.doc, {"foo"}, repl, false);
  EXPECT_EQ(tally.total, 0);
  EXPECT_EQ(tally.tooLong, 2);
  EXPECT_EQ(s.services.messages.Texts(), (std::vector<std::string>{kAnotherPass, kAnotherPass}));
  EXPECT_EQ(s.Lines()[1], longLine);
}

}  // namespace
}  // namespace pellora
