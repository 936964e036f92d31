#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/file_buf.h"
#include "document/find_replace_state.h"
#include "document/recording_services.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

MatchOptions Rx(std::string text, bool matchCase = true) {
  MatchOptions match;
  match.text = std::move(text);
  match.matchCase = matchCase;
  match.regex = true;
  return match;
}

// A document loaded from a file, and the viewer's find state over it.
class RegexFindTest : public ::testing::Test {
 protected:
  // A fresh document each time, as a load is made once per document.
  void Load(const std::string& bytes, int tab = 0) {
    docs.push_back(std::make_unique<CFileBuf>(services.Get()));
    ASSERT_TRUE(docs.back()->Load(dir.Write("f", bytes), tab, false));
  }
  struct Hit {
    FindStatus status;
    LineIndex line;
    int column;
    std::size_t length;
    bool operator==(const Hit&) const = default;
  };
  Hit Find(const MatchOptions& match, LineIndex from = 0) {
    Hit hit{FindStatus::kNone, from, -1, 99};
    hit.status = doc().FindMatch(match, &hit.line, &hit.column, &hit.length);
    return hit;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (POSITION p = doc().Lines().GetHeadPosition(); p;) {
      std::string_view s = doc().Lines().GetNext(p);
      if (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
      out.emplace_back(s);
    }
    return out;
  }
  std::vector<std::string> Told() const { return services.messages.Texts(); }

  test::TempDir dir;
  test::TestServices services;
  std::vector<std::unique_ptr<CFileBuf>> docs{1};
  CFileBuf& doc() { return *docs.back(); }
  FindReplaceState state{services.Get()};
};

constexpr FindStatus kFound = FindStatus::kFound;

// The line's end is not its text, whether it was a line feed, CR LF or the
// blank a tab expansion made; bytes that are not UTF-8 match as they stand.
TEST_F(RegexFindTest, FindsTheMatchAndItsLengthLineByLine) {
  struct Case {
    const char* bytes;
    int tab;
    const char* pattern;
    Hit hit;
  };
  const Case cases[] = {
      {"zero\nid 42 and 7\n", 0, "\\d+", {kFound, 1, 3, 2}},
      {"abc\nxyz\n", 0, "^x", {kFound, 1, 0, 1}},      // the first byte of a line
      {"abc\nxyz\n", 0, "z$", {kFound, 1, 2, 1}},      // the last, before its line feed
      {"abc\r\nxyz\r\n", 0, "c$", {kFound, 0, 2, 1}},  // CR LF
      {"abc\nxyz\n", 8, "c$", {kFound, 0, 2, 1}},      // the blank of a line feed
      {"abc\nxyz\n", 8, "^x", {kFound, 1, 0, 1}},
      {"abc\nxyz\n", 8, "c\\s", {FindStatus::kNone, 1, -1, 99}},
      {"abc\nxyz", 0, "z$", {kFound, 1, 2, 1}},                   // a last line without one
      {"abc\nxyz\n", 0, "c\\s", {FindStatus::kNone, 1, -1, 99}},  // nor is it a blank
      {"a\xff\xfe b\n", 0, "\xff\xfe", {kFound, 0, 1, 2}},
      {"one\n\nthree\n", 0, "^$", {kFound, 1, 0, 0}},  // an empty match
      {"ab\nAB\n", 0, "(?i)b", {kFound, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Load(c.bytes, c.tab);
    EXPECT_EQ(Find(Rx(c.pattern)), c.hit);
  }
}

// Pasted lines hold no line end and may lie back to back: each is still a
// line of its own to a pattern.
TEST_F(RegexFindTest, PastedLinesAreReadOneByOne) {
  docs.push_back(std::make_unique<CFileBuf>(services.Get()));
  doc().SetTabSize(0);
  services.clipboard.SetText(std::string("abc\r\nxyz\r\n") + '\0');
  ASSERT_TRUE(doc().PasteLines(-1));
  EXPECT_EQ(Find(Rx("cx")).status, FindStatus::kNone);
  EXPECT_EQ(Find(Rx("^x")), (Hit{kFound, 1, 0, 1}));
  EXPECT_EQ(Find(Rx("c$")), (Hit{kFound, 0, 2, 1}));
}

// Find Next over many lines reaches each matching line in turn, past the
// spans the search reads lines in, and misses end on the last line.
TEST_F(RegexFindTest, FindNextVisitsEveryMatchingLine) {
  std::string bytes;
  std::vector<LineIndex> wanted;
  for (int i = 0; i < 40000; ++i) {
    const bool hit = i % 997 == 3;
    bytes += hit ? "x key=" + std::to_string(i) + ";\n" : "line " + std::to_string(i) + "\n";
    if (hit) wanted.push_back(i);
  }
  Load(bytes);
  std::vector<LineIndex> seen;
  state.BeforeFirstLine();
  while (state.FindNextLine(doc(), Rx("key=\\d+;"))) {
    seen.push_back(state.FindLine());
    EXPECT_EQ(state.FindCol(), 2);
  }
  EXPECT_EQ(seen, wanted);
  EXPECT_EQ(state.FindLine(), 39999);
  EXPECT_TRUE(Told().empty());
}

// A line longer than a line holds is kept in pieces: a match that begins in
// one piece and runs into the next is the first piece's, and is replaced
// across the two.
TEST_F(RegexFindTest, AMatchRunsFromAPieceIntoTheNext) {
  std::string longLine(kReadPieceBytes - 3, 'a');
  longLine += "<abcdef>";
  Load("short\n" + longLine + "\n");
  ASSERT_EQ(doc().GetLineCount(), 3);
  EXPECT_EQ(Find(Rx("<(\\w+)>")), (Hit{kFound, 1, static_cast<int>(kReadPieceBytes - 3), 8}));
  const int column = static_cast<int>(kReadPieceBytes - 3);
  // The piece would outgrow a line: refused, as a literal's would be.
  EXPECT_EQ(doc().ReplaceMatch(Rx("<(\\w+)>"), 1, column, "[$1]"), ReplaceOutcome::kTooLong);
  EXPECT_EQ(doc().ReplaceMatch(Rx("<(\\w)\\w+>"), 1, column, "$1"), ReplaceOutcome::kReplaced);
  EXPECT_TRUE(Lines()[1] == std::string(kReadPieceBytes - 3, 'a') + "a");
  EXPECT_EQ(Lines()[2], "");
}

TEST_F(RegexFindTest, ReplaceExpandsGroupsInTheMatchedBytesAlone) {
  struct Case {
    const char* pattern;
    const char* repl;
    const char* after;
  };
  const Case cases[] = {
      {"(\\w+)=(\\w+)", "$2=$1", "set b=a; c=d"},
      {"(?<key>\\w+)=", "${key}:=", "set a:=b; c=d"},
      {"=", "$$", "set a$b; c=d"},
      {"(a)", "${1}0 $0 $x $", "set a0 a $x $=b; c=d"},  // $x and a lone $ as they stand
      {"(z)?a", "<$1>", "set <>=b; c=d"},                // a group that took no part
      {"(\\w+)=(\\w+)", "$12|${1", "set a2|${1; c=d"},   // one digit, and an open brace
      {"^", "> ", "> set a=b; c=d"},                     // an empty match inserts
      {"d$", "D", "set a=b; c=D"},                       // the line end stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Load("set a=b; c=d\n");
    state.BeforeFirstLine();
    ASSERT_TRUE(state.FindNextLine(doc(), Rx(c.pattern)));
    EXPECT_TRUE(state.ReplaceInFindLine(doc(), Rx(c.pattern), c.repl));
    EXPECT_EQ(Lines(), std::vector<std::string>{c.after});
    EXPECT_EQ(doc().GetLine(doc().GetLinePosition(0)).back(), '\n');
  }
}

// A reference to a group the pattern lacks is a slip: told, nothing changed.
TEST_F(RegexFindTest, AnUnknownGroupIsRefusedBeforeAnyChange) {
  Load("a=1\nb=2\n");
  for (const char* repl : {"$2", "${name}", "${12}"}) {
    SCOPED_TRACE(repl);
    state.BeforeFirstLine();
    EXPECT_EQ(state.ReplaceAll(doc(), Rx("(\\w)="), repl, false).total, 0);
    EXPECT_FALSE(state.ReplaceInFindLine(doc(), Rx("(\\w)="), repl));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a=1", "b=2"}));
    ASSERT_EQ(Told().size(), 2u);
    EXPECT_EQ(Told()[0].rfind("bad replacement at 0: no group ", 0), 0u) << Told()[0];
    services.messages.asked.clear();
  }
}

TEST_F(RegexFindTest, ReplaceAllReplacesTheFirstMatchOfEachLine) {
  Load("k1 = v1\nnone\nk2 = v2 k3 = v3\n");
  state.BeforeFirstLine();
  ReplaceTally tally = state.ReplaceAll(doc(), Rx("(\\w+) = (\\w+)"), "$2:$1", false);
  // The line holding two has one left, which the pass asks about (No).
  EXPECT_EQ(tally.total, 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"v1:k1", "none", "v2:k2 k3 = v3"}));
  EXPECT_EQ(services.messages.asked.size(), 1u);
}

TEST_F(RegexFindTest, AReplacementTooLongForTheLineIsLeftAndCounted) {
  Load("ab\n" + std::string(kMaxLineBytes - 10, 'x') + "ab\n");
  state.BeforeFirstLine();
  ReplaceTally tally = state.ReplaceAll(doc(), Rx("(a)b"), std::string(20, 'y') + "$1", false);
  EXPECT_EQ(tally.total, 1);
  EXPECT_EQ(tally.tooLong, 1);
  EXPECT_EQ(Lines()[0], std::string(20, 'y') + "a");
}

// The backtracking engine gives up on (a+)+$ over a long run of a's that
// ends otherwise: the find stops there with a word, never a silent miss, and
// Replace All stops without asking for another pass.
TEST_F(RegexFindTest, APatternTooComplexStopsTheCommandWithAMessage) {
  MatchOptions hard = Rx("(a+)+$");
  hard.pcre = true;
  Load("b\n" + std::string(40, 'a') + "b\nzzz\n");
  EXPECT_EQ(Find(hard).status, FindStatus::kTooComplex);
  state.BeforeFirstLine();
  EXPECT_FALSE(state.FindNextLine(doc(), hard));
  EXPECT_EQ(state.LastStatus(), FindStatus::kTooComplex);
  EXPECT_EQ(state.FindLine(), 1);
  ASSERT_EQ(Told().size(), 1u);
  EXPECT_EQ(Told()[0], "The pattern is too complex for line 2: the find stopped there.");
  state.BeforeFirstLine();
  EXPECT_EQ(state.ReplaceAll(doc(), hard, "x", false).total, 0);
  EXPECT_EQ(Told().size(), 2u);  // the same word, and no other pass offered
  EXPECT_EQ(Told()[1], Told()[0]);
}

TEST_F(RegexFindTest, ABadPatternFindsNothingAndSaysWhy) {
  Load("a(b\n");
  EXPECT_EQ(Find(Rx("a(b")).status, FindStatus::kBadPattern);
  ASSERT_TRUE(doc().FindError());
  state.BeforeFirstLine();
  EXPECT_FALSE(state.FindNextLine(doc(), Rx("a(b")));
  ASSERT_EQ(Told().size(), 1u);
  EXPECT_EQ(Told()[0].rfind("bad regular expression at 3: ", 0), 0u) << Told()[0];
  // The literal text is never refused.
  EXPECT_EQ(Find({"a(b"}).status, kFound);
}

MatchOptions Across(std::string text) {
  MatchOptions match = Rx(std::move(text));
  match.multiline = true;
  return match;
}

// Across Lines the lines are read joined by line feeds (a CR LF's CR is not
// the line's text); the hit is the line where the match begins. Without it a
// line end is never matched.
TEST_F(RegexFindTest, AcrossLinesAMatchRunsOverLineEnds) {
  struct Case {
    const char* pattern;
    bool across;
    Hit hit;
  };
  const Case cases[] = {
      {"begin\\nmiddle", true, {kFound, 1, 0, 12}},
      {"e\\ne", true, {kFound, 2, 5, 3}},
      {"n$\\n^m", true, {kFound, 1, 4, 3}},
      {"begin\\nmiddle", false, {FindStatus::kNone, 3, -1, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Load("alpha\r\nbegin\r\nmiddle\r\nend\r\n");
    EXPECT_EQ(Find(c.across ? Across(c.pattern) : Rx(c.pattern)), c.hit);
  }
  // Far down a document of many windows, and over the seam of two.
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "line " + std::to_string(i) + "\n";
  Load(bytes + "key\nvalue\n");
  EXPECT_EQ(Find(Across("key\\nvalue"), 5), (Hit{kFound, 200000, 0, 9}));
  EXPECT_EQ(Find(Across("9999\\nline 1(0+)\\n")).line, 9999);
  EXPECT_EQ(Find(Across("nothing\\nhere"), 7), (Hit{FindStatus::kNone, 200001, -1, 99}));
}

// Replace All joins the lines a match spans into one, the last line's end
// kept; a joined line too long for the document is left as it was.
TEST_F(RegexFindTest, AcrossLinesReplaceAllJoinsTheLinesAMatchSpans) {
  Load("k1\nv1\nk2\r\n\r\nv2\nlast\n");
  state.BeforeFirstLine();
  ReplaceTally tally = state.ReplaceAll(doc(), Across("(k\\d)\\s+(v\\d)"), "$1=$2", false);
  EXPECT_EQ(tally.total, 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"k1=v1", "k2=v2", "last"}));
  EXPECT_EQ(doc().GetLineCount(), 3);
  EXPECT_EQ(doc().GetLine(doc().GetLinePosition(1)), "k2=v2\n");

  const std::string half(kMaxLineBytes / 2 + 1, 'x');
  Load("a" + half + "\n" + half + "b\n");
  state.BeforeFirstLine();
  tally = state.ReplaceAll(doc(), Across("a(x+)\\n(x+)b"), "$1$2", false);
  EXPECT_EQ(tally.total, 0);
  EXPECT_EQ(tally.tooLong, 1);
  EXPECT_EQ(doc().GetLineCount(), 2);

  // A match over the seam of a long line's pieces is no joining: the line
  // shrinks in place, as without Across Lines.
  const std::string head(kReadPieceBytes - 2, 'a');
  Load("x\n" + head + "<abc>zz\nend\n");
  state.BeforeFirstLine();
  tally = state.ReplaceAll(doc(), Across("<(a)bc>"), "$1", false);
  EXPECT_EQ(tally.total, 1);
  EXPECT_EQ(tally.tooLong, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"x", head + "a", "zz", "end"}));
}

// A record matches when the pattern's match begins at the column (1-based;
// 0: anywhere), as the literal text must stand there.
TEST_F(RegexFindTest, RecordOperationsTestTheMatchAtTheColumn) {
  struct Case {
    int column;
    bool deleteMatches;
    std::vector<std::string> kept;
  };
  const std::vector<std::string> records = {"id42 x", "x id7", "idea", "ID9"};
  const Case cases[] = {
      {0, true, {"idea", "ID9"}},
      {1, true, {"x id7", "idea", "ID9"}},
      {3, true, {"id42 x", "idea", "ID9"}},
      {3, false, {"x id7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    std::string bytes;
    for (const std::string& r : records) bytes += r + "\r\n";
    Load(bytes);
    EXPECT_TRUE(doc().DeleteRecords({Rx("id\\d+"), c.column, c.deleteMatches}));
    EXPECT_EQ(Lines(), c.kept);
  }
  Load("id42 x\nx id7\nidea\n");
  ColumnReplaceRequest request{1, 1, Rx("i(d)"), "#", 3};
  LineIndex changed = 0;
  EXPECT_TRUE(doc().ReplaceInRecords(request, &changed));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"id42 x", "# id7", "idea"}));
  // A bad pattern deletes nothing and says why.
  EXPECT_FALSE(doc().DeleteRecords({Rx("(id"), 0, true}));
  EXPECT_EQ(Lines().size(), 3u);
  ASSERT_EQ(Told().size(), 1u);
  EXPECT_EQ(Told()[0].rfind("bad regular expression at 3", 0), 0u) << Told()[0];
}

}  // namespace
}  // namespace pellora
