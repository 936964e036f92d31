/*
 * Checks how AppSettings travels to and from the text of a ProfileFile, all in memory. FileOf
 * turns literal text into a file for the reading tests, while Everything supplies a filled-in
 * value for the writing ones. WriteSettings followed by ReadSettings must give the value back,
 * apart from the current path. Other tests fix the exact text, the accepted ranges, the limits on
 * lists and strings, and which keys survive a later write or a reset.
 */
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace pellora {
namespace {

// Stands for a file on disk: the text is parsed as it would be read, with no path involved.
ProfileFile FileOf(std::string_view text) {
  ProfileFile file;
  file.SetText(text);
  return file;
}

// Both ends are included, so stem "p" from 1 to 20 gives the twenty strings p1 to p20.
std::vector<std::string> Numbered(const char* stem, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

// A value with every field away from its default.
AppSettings Everything() {
  AppSettings s;
  // The second path carries its own quotes around a name with a blank, and they must come back as
  // part of the value.
  s.paths = {"/srv/Src/", "\"/home/me/My Notes\""};
  s.extensions = {".c;.h"};
  // The blanks around "int" and the brackets in "foo[3]bar" are search text, so the profile format
  // may neither trim them nor take them for a section.
  s.searches = {"Mutex", "  int  ", "foo[3]bar"};
  s.extensionsCounted = true;
  s.recurse = false;
  s.checkCase = s.wholeWord = true;
  s.display = {.lineNumbers = false,
               .tabSize = 4,
               .leftMargin = 0.25f,
               .header = false,
               .multitask = false,
               .lineWrapCol = 72,
               .font = {.lfHeight = -15,
                        .lfWidth = 7,
                        .lfWeight = 400,
                        .lfItalic = 1,
                        .lfUnderline = 4,
                        .lfStrikeOut = 5,
                        .lfCharSet = 238,
                        .lfOutPrecision = 3,
                        .lfClipPrecision = 2,
                        .lfQuality = 6,
                        .lfPitchAndFamily = 49,
                        .lfFaceName = "DejaVu Sans Mono"}};
  // These are positional and do not follow the file's key order: 500 is written as FilePane, 260
  // as MsgPaneC, 40 as MsgPane, 150 as SearchPane and 120 as DirPane.
  s.panes = {500, 260, 40, 150, 120};
  s.showOptions = s.showFirstHit = false;
  s.autoload = true;
  s.window = WindowEdges{10, 70, 790, 670};
  s.currentPath = "/srv/Src/";
  // A file name may hold line breaks. Written raw, this one would open a [Font] section and
  // replace the face name, so the round trip shows that it stays a single value.
  s.lastFile = "/srv/Src/notes\n[Font]\nFaceName=Injected";
  return s;
}

TEST(AppSettings, AnEmptyFileReadsAsAFirstStart) {
  const AppSettings read = ReadSettings(ProfileFile());
  EXPECT_TRUE(read.paths.empty() && read.extensions.empty() && read.searches.empty());
  EXPECT_FALSE(read.extensionsCounted);
  EXPECT_TRUE(read.recurse);
  EXPECT_FALSE(read.checkCase || read.wholeWord);
  const DisplaySettings& d = read.display;
  EXPECT_TRUE(d.lineNumbers && d.header && d.multitask);
  EXPECT_EQ(d.tabSize, 2);
  EXPECT_EQ(d.leftMargin, 0.0f);
  EXPECT_EQ(d.lineWrapCol, 0);
  EXPECT_EQ(d.font, (LogFont{.lfHeight = 11,
                             .lfWeight = 700,
                             .lfOutPrecision = 2,
                             .lfClipPrecision = 3,
                             .lfQuality = 1,
                             .lfPitchAndFamily = 34,
                             .lfFaceName = "Arial"}));
  EXPECT_EQ(read.panes, (PaneSizes{100, 75, 25, 100, 100}));
  EXPECT_TRUE(read.showOptions && read.showFirstHit);
  EXPECT_FALSE(read.autoload);
  // No placement at all, which is different from a window whose edges are zero.
  EXPECT_EQ(read.window, std::nullopt);
  EXPECT_EQ(read.lastFile, "");
  // The screen's share of the lists' column where the file has none.
  EXPECT_EQ(ReadSettings(ProfileFile(), {.msgPaneC = 300}).panes.msgPaneC, 300);
  // A value out of range counts as missing, so the caller's 300 is used here too, not the built-in
  // 75.
  EXPECT_EQ(ReadSettings(FileOf("[Settings]\nMsgPaneC=-5\n"), {.msgPaneC = 300}).panes.msgPaneC,
            300);
}

// Each flag flipped alone as well: the flags share their values, not their keys.
TEST(AppSettings, EveryValueRoundTripsButTheCurrentPath) {
  using Flag = bool& (*)(AppSettings&);
  // Each function returns a reference to one flag, so a single entry both reads and changes it.
  // The null entry runs the plain value with nothing flipped.
  const Flag flips[] = {
      nullptr,
      [](AppSettings& s) -> bool& { return s.recurse; },
      [](AppSettings& s) -> bool& { return s.checkCase; },
      [](AppSettings& s) -> bool& { return s.wholeWord; },
      [](AppSettings& s) -> bool& { return s.display.lineNumbers; },
      [](AppSettings& s) -> bool& { return s.display.header; },
      [](AppSettings& s) -> bool& { return s.display.multitask; },
      [](AppSettings& s) -> bool& { return s.showOptions; },
      [](AppSettings& s) -> bool& { return s.autoload; },
      [](AppSettings& s) -> bool& { return s.showFirstHit; },
  };
  for (std::size_t i = 0; i < std::size(flips); ++i) {
    AppSettings written = Everything();
    // For example, showOptions and showFirstHit are both off in Everything; with their keys
    // swapped the plain run would still pass, and flipping just one of them exposes it.
    if (flips[i]) flips[i](written) = !flips[i](written);
    ProfileFile file;
    WriteSettings(written, file);
    // Asked of the file directly, because ReadSettings does not return this key.
    EXPECT_EQ(file.GetString("Settings", "CurrentPath", "", 99), "/srv/Src/");
    AppSettings expected = written;
    expected.currentPath.clear();  // written for the user; a start takes the working directory
    EXPECT_EQ(ReadSettings(file), expected) << "flip " << i;
  }
}

// Every key, in the order the file has always been written.
TEST(AppSettings, WritesTheKeysInTheirOrder) {
  AppSettings s = Everything();
  // Plain values replace those with quotes, outer blanks or line breaks, so the expected text
  // shows the layout and not how such values are stored.
  s.paths = {"/srv/Src/", "/usr/include/"};
  s.searches = {"Mutex", "foo[3]bar"};
  s.lastFile = "/srv/Src/notes.txt";
  ProfileFile file;
  WriteSettings(s, file);
  // The whole text is compared, so a new, renamed or moved key fails here. Flags are written as 0
  // or 1, the margin with six decimals (0.25 as 0.250000), and a blank line separates the
  // sections.
  EXPECT_EQ(file.Text(),
            "[Paths]\nCount=2\nPath1=/srv/Src/\nPath2=/usr/include/\n\n"
            "[Extensions]\nCount=1\nExtension1=.c;.h\n\n"
            "[Searches]\nCount=2\nSearch1=Mutex\nSearch2=foo[3]bar\n\n"
            "[Settings]\nCurrentPath=/srv/Src/\nRecurse=0\nCase=1\nWholeWord=1\nMultitask=0\n"
            "LastFile=/srv/Src/notes.txt\nTabSize=4\nLineWrapCol=72\nLMargin=0.250000\n"
            "LineNum=0\nHeader=0\nFilePane=500\nSearchPane=150\nDirPane=120\nMsgPane=40\n"
            "MsgPaneC=260\nShowOptions=0\nAutoload=1\nShowFirstHit=0\n"
            "Left=10\nTop=70\nRight=790\nBottom=670\n\n"
            "[Font]\nHeight=-15\nWidth=7\nWeight=400\nItalic=1\nUnderline=4\nStrikeOut=5\n"
            "CharSet=238\nOutputPrecision=3\nClipPrecision=2\nQuality=6\nPitchAndFamily=49\n"
            "FaceName=DejaVu Sans Mono\n");
}

// The box is new: a file written while it stays off is the file as it always
// was; once on, it is kept like any other box, off included.
TEST(AppSettings, RegExpIsWrittenOnceItHasBeenOn) {
  AppSettings s = Everything();
  ProfileFile file;
  WriteSettings(s, file);
  EXPECT_EQ(file.Text().find("RegExp"), std::string::npos);
  EXPECT_FALSE(ReadSettings(file).regExp);

  s.regExp = true;
  // Goes into the same file, which has no RegExp key yet, so the key must be added to an existing
  // section.
  WriteSettings(s, file);
  EXPECT_TRUE(ReadSettings(file).regExp);
  ProfileFile fresh;
  WriteSettings(s, fresh);  // in a new file, beside the other boxes
  EXPECT_NE(fresh.Text().find("WholeWord=1\nRegExp=1\nMultitask="), std::string::npos);

  s.regExp = false;
  // The file now holds RegExp=1. Leaving the key out because the box is off would let the old 1
  // turn it on again at the next read, so 0 has to be written over it.
  WriteSettings(s, file);
  EXPECT_EQ(file.GetString("Settings", "RegExp", "", 9), "0");
  AppSettings expected = s;
  expected.currentPath.clear();
  EXPECT_EQ(ReadSettings(file), expected);

  // Any number but 0 is on, as for the other boxes.
  EXPECT_TRUE(ReadSettings(FileOf("[settings]\nregexp=7\n")).regExp);
  // Text that does not start with a number reads as 0, hence off.
  EXPECT_FALSE(ReadSettings(FileOf("[Settings]\nRegExp=junk\n")).regExp);
}

// A hand-edited file: what the profile format reads, kept within what the
// program writes, else the key's default.
TEST(AppSettings, HandEditedValuesReadWithinTheirRanges) {
  using Value = std::function<double(const AppSettings&)>;
  // The result is a double so that flags, whole numbers and the margin can share one table; the
  // values used here fit it exactly.
  const Value tabSize = [](const AppSettings& s) { return s.display.tabSize; };
  const Value lineNumbers = [](const AppSettings& s) { return s.display.lineNumbers; };
  const Value margin = [](const AppSettings& s) { return s.display.leftMargin; };
  const Value wrap = [](const AppSettings& s) { return s.display.lineWrapCol; };
  const Value height = [](const AppSettings& s) { return s.display.font.lfHeight; };
  const Value weight = [](const AppSettings& s) { return s.display.font.lfWeight; };
  const Value italic = [](const AppSettings& s) { return s.display.font.lfItalic; };
  const Value filePane = [](const AppSettings& s) { return s.panes.filePane; };
  // Here -1 means that no window was read, so no case may use -1 as a real left edge.
  const Value left = [](const AppSettings& s) { return s.window ? s.window->left : -1; };
  // Holds references to the functions above, which must stay alive as long as the table.
  const struct {
    const char* ini;
    const Value& value;
    double expected;
  } cases[] = {
      {"[settings]\nlinenum=5\n", lineNumbers, 1},
      {"[Settings]\nLineNum=0\n", lineNumbers, 0},
      {"[Settings]\nTabSize=12ab\n", tabSize, 12},
      {"[Settings]\nTabSize=300000000\n", tabSize, 2},
      {"[Settings]\nTabSize=-1\n", tabSize, 2},
      {"[Settings]\nTabSize=16\n", tabSize, 16},
      {"[Settings]\nLineWrapCol=201\n", wrap, 0},
      {"[Settings]\nLineWrapCol=200\n", wrap, 200},
      {"[Settings]\nLMargin=junk\n", margin, 0},
      {"[Settings]\nLMargin=8.5\n", margin, 0},
      {"[Settings]\nLMargin=8\n", margin, 8},
      {"[Font]\nHeight=-2147483648\n", height, 11},
      {"[Font]\nHeight=-683\n", height, -683},
      {"[Font]\nWeight=1001\n", weight, 700},
      {"[Font]\nItalic=256\n", italic, 0},
      {"[Settings]\nFilePane=16777216\n", filePane, 100},
      {"[Settings]\nFilePane=16777215\n", filePane, 16777215},
      // All four edges make a placement, even with one of them out of range.
      {"[Settings]\nLeft=-16777216\nTop=60\nRight=400\nBottom=460\n", left, 50},
      {"[Settings]\nLeft=-16777215\nTop=60\nRight=400\nBottom=460\n", left, -16777215},
      {"[Settings]\nLeft=10\nTop=60\nRight=400\n", left, -1},
  };
  // A number out of range gives the default and is not moved to the nearest limit:
  // TabSize=300000000 reads as 2, while "12ab" reads as 12 because reading stops at the first
  // non-digit. A bad Left alone becomes 50 with the window kept, but a missing Bottom drops the
  // whole placement.
  for (const auto& c : cases) {
    EXPECT_EQ(c.value(ReadSettings(FileOf(c.ini))), c.expected) << c.ini;
  }
}

TEST(AppSettings, ListsKeepTheirTwentyMostRecent) {
  AppSettings s;
  // The most recent entry comes first, so text1 to text20 are kept and the last five dropped.
  s.searches = Numbered("text", 1, 25);
  ProfileFile file = FileOf("[Searches]\nSearch21=old\n");
  WriteSettings(s, file);
  // The count has to be cut along with the entries; 25 would claim entries that were never
  // written.
  EXPECT_EQ(file.GetInt("Searches", "Count", -1), 20);
  EXPECT_EQ(file.GetString("Searches", "Search21", "", 9), "old");  // left, beyond the count
  EXPECT_EQ(ReadSettings(file).searches, Numbered("text", 1, 20));
}

TEST(AppSettings, ListsReadAsTheirCountSaysSkippingEmptyEntries) {
  // Count decides which entries are looked at: Path3 is ignored under a count of 2, and a gap at
  // Path2 is skipped without ending the list. A negative or missing count gives an empty list. The
  // huge count is held to twenty, so Path21 is not reached.
  const struct {
    std::string ini;
    std::vector<std::string> paths;
  } cases[] = {
      {"[Paths]\nCount=2\nPath1=/a\nPath2=/b\nPath3=/c\n", {"/a", "/b"}},
      {"[Paths]\nCount=3\nPath1=/a\nPath3=/c\n", {"/a", "/c"}},
      {"[Paths]\nCount=-3\nPath1=/a\n", {}},
      {"[Paths]\nCount=2147483647\nPath1=/a\nPath21=/u\n", {"/a"}},
      {"[Paths]\nPath1=/a\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSettings(FileOf(c.ini)).paths, c.paths) << c.ini;
  std::string many = "[Paths]\nCount=25\n";
  for (int i = 1; i <= 25; ++i)
    many += "Path" + std::to_string(i) + "=p" + std::to_string(i) + "\n";
  // The limit applies to reading as well, for files this program did not write.
  EXPECT_EQ(ReadSettings(FileOf(many)).paths, Numbered("p", 1, 20));
  // A Count with no entry still keeps the extension field from ".*".
  const AppSettings counted = ReadSettings(FileOf("[Extensions]\nCount=1\nExtension1=\n"));
  EXPECT_TRUE(counted.extensions.empty());
  EXPECT_TRUE(counted.extensionsCounted);
}

TEST(AppSettings, TextsAreCutAtTheirBuffers) {
  AppSettings s;
  // 600 characters come back as 511, one less than a buffer of 512 with its closing null.
  s.searches = {std::string(600, 's')};
  s.lastFile = "/" + std::string(5000, 'f');
  // The face name is cut to 31 characters in the file itself, as the check on the raw key shows.
  s.display.font.lfFaceName = std::string(40, 'F');
  ProfileFile file;
  WriteSettings(s, file);
  EXPECT_EQ(file.GetString("Font", "FaceName", "", 99), std::string(31, 'F'));
  const AppSettings read = ReadSettings(file);
  EXPECT_EQ(read.searches, std::vector<std::string>{std::string(511, 's')});
  // The name was 5001 characters long with its slash.
  EXPECT_EQ(read.lastFile.size(), 4096u);
}

// A minimised window has no placement to give.
TEST(AppSettings, WithoutAWindowTheFileKeepsItsPlacement) {
  ProfileFile file = FileOf("[Settings]\nLeft=11\nTop=12\nRight=613\nBottom=514\n");
  // Default settings have no window, so the four edge keys must be left as they are, neither
  // cleared nor filled with defaults.
  WriteSettings(AppSettings(), file);
  EXPECT_EQ(ReadSettings(file).window, (WindowEdges{11, 12, 613, 514}));
}

TEST(AppSettings, ResetSearchDataEmptiesTheListsAndForgetsTheFiles) {
  ProfileFile file;
  WriteSettings(Everything(), file);
  ResetSearchData(file);
  // Starts from the full value, so the comparison also proves that display, panes, flags and
  // window come through the reset unchanged.
  AppSettings expected = Everything();
  expected.paths = expected.extensions = expected.searches = {};
  // A count left at 1 would still read as true even with no entries, so the reset has to undo the
  // count too.
  expected.extensionsCounted = false;
  expected.currentPath = expected.lastFile = "";
  EXPECT_EQ(ReadSettings(file), expected);
  // The fallback "-" tells an empty key from a missing one: CurrentPath must still be there, with
  // nothing in it.
  EXPECT_EQ(file.GetString("Settings", "CurrentPath", "-", 9), "");
  EXPECT_EQ(file.GetString("Searches", "Search1", "", 9), "Mutex");  // ignored by the count
}

}  // namespace
}  // namespace pellora
