/*
 * Checks how text typed as a list is split into items, and how single items are then matched
 * against names. The splitting tests go from plain separators to quoted items and then to path
 * lists, where a leading bang turns an item into an excluded directory. The pattern tests cover
 * extension items, matched without case, and directory globs, matched with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/name_pattern.h"
#include "search/split_list.h"

namespace pellora {
namespace {

using Items = std::vector<std::string>;

TEST(SplitListTest, SeparatorRunsAndEndsGiveNoEmptyItems) {
  struct Case {
    const char* text;
    Items items;
  } cases[] = {
      {"  .c,,.h | ", {".c", ".h"}}, {".c;.h", {".c", ".h"}},   {";;;", {}}, {"", {}},
      {"|.txt", {".txt"}},           {"a b\tc", {"a", "b\tc"}},  // a tab is no separator
  };
  for (const Case& c : cases) {
    // Fresh for each case, because SplitList appends to the list it is given.
    Items items;
    SplitList(c.text, kListSeparators, &items);
    EXPECT_EQ(items, c.items) << '"' << c.text << '"';
  }
}

TEST(SplitListTest, AppendsToWhatTheListHolds) {
  Items items{"x"};
  SplitList("y;z", kListSeparators, &items);
  EXPECT_EQ(items, (Items{"x", "y", "z"}));
}

// Path items also gain a closing slash where they lack one: /Src becomes /Src/, while
// /usr/include/ stays as it is.
TEST(SplitListTest, ExtensionsAreLowerCasedPathsKeepTheirCase) {
  EXPECT_EQ(ExtensionItems(".C;.Hpp"), (Items{".c", ".hpp"}));
  EXPECT_EQ(PathItems("/Src;/usr/include/ /a|b"), (Items{"/Src/", "/usr/include/", "/a/", "b/"}));
}

// A quote opens an item only at its start or right after a bang. Elsewhere it is an ordinary byte
// and separators still split, so x"y z" gives two items.
TEST(SplitListTest, QuotedPathItemsAreTakenWhole) {
  struct Case {
    const char* text;
    Items items;
  } cases[] = {
      {R"("/home/me/My Notes"; /srv/docs)", {"/home/me/My Notes", "/srv/docs"}},
      {R"(!"My Build", a)", {"!My Build", "a"}},
      {R"("a;b,c|d")", {"a;b,c|d"}},
      {R"("a b"c)", {"a b", "c"}},     // the closing quote ends the item
      {R"(x"y z")", {"x\"y", "z\""}},  // a quote inside an item is a byte
      {R"("open ended)", {"open ended"}},
      {R"("" ; "  " ;)", {"  "}},  // no item is empty
      {R"(!"")", {"!"}},
  };
  for (const Case& c : cases) {
    Items items;
    SplitQuotedList(c.text, kListSeparators, &items);
    EXPECT_EQ(items, c.items) << c.text;
  }
}

// Excluded names lose their closing slash and keep their case, whereas roots gain the slash. A
// bang with nothing or only a slash after it adds no item.
TEST(SplitListTest, BangItemsOfThePathsNameLeftOutDirectoriesNotRoots) {
  PathList paths =
      SplitPaths(R"(!build; /src !node_modules/ !*.Cache ! !/ !"My Build" "/My Docs")");
  EXPECT_EQ(paths.roots, (Items{"/src/", "/My Docs/"}));
  EXPECT_EQ(paths.excludedDirs, (Items{"build", "node_modules", "*.Cache", "My Build"}));
  EXPECT_TRUE(SplitPaths("!build").roots.empty());
}

// An item fits as if a star stood before it: c fits abc, and .*.* needs two dots, so a.b fails and
// a.b.c fits. The lone dot is the exception.
TEST(NamePatternTest, ExtensionItemsFitWholeNamesWithoutCase) {
  struct Case {
    const char* item;
    const char* name;
    bool fits;
  } cases[] = {
      {".c", "a.c", true},
      {".c", "B.C", true},
      {".c", "a.cc", false},
      {".c", "a.b.c", true},
      {".c", "c", false},
      // "*.*" fits every name, with a dot or without.
      {".*", "readme", true},
      {".*", "a.c", true},
      {".*", "foo.", true},
      {".c*", "x.cpp", true},
      {".c*", "x.h", false},
      {".?", "a.h", true},
      {".?", "a.hh", false},
      {"c", "abc", true},
      {".T?t", "notes.TXT", true},
      {".*.*", "a.b", false},
      {".*.*", "a.b.c", true},
      // "." alone: no dot after the first byte; "*." keeps its meaning.
      {".", "Makefile", true},
      {".", "a.c", false},
      {".", "foo.", false},
      {"*.", "foo.", true},
      {"*.", "Makefile", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NamePattern(c.item).Matches(c.name), c.fits) << c.item << " " << c.name;
}

// The glob must cover the whole name, so build does not fit builds. In b?ild* the question mark
// takes the u and the star takes -1.
TEST(NamePatternTest, ExcludedDirectoryGlobsKeepLetterCase) {
  EXPECT_TRUE(GlobFits("build", "build", false));
  EXPECT_FALSE(GlobFits("build", "Build", false));
  EXPECT_FALSE(GlobFits("build", "builds", false));
  EXPECT_TRUE(GlobFits("*.cache", "x.cache", false));
  EXPECT_FALSE(GlobFits("*.cache", "x.CACHE", false));
  EXPECT_TRUE(GlobFits("b?ild*", "build-1", false));
}

}  // namespace
}  // namespace pellora
