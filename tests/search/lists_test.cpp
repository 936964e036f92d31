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

TEST(SplitListTest, ExtensionsAreLowerCasedPathsKeepTheirCase) {
  EXPECT_EQ(ExtensionItems(".C;.Hpp"), (Items{".c", ".hpp"}));
  EXPECT_EQ(PathItems("/Src;/usr/include/ /a|b"), (Items{"/Src/", "/usr/include/", "/a/", "b/"}));
}

TEST(NamePatternTest, ExtensionItemsFitWholeNamesWithoutCase) {
  struct Case {
    const char* item;
    const char* name;
    bool fits;
  } cases[] = {
      {".c", "a.c", true},         {".c", "B.C", true},    {".c", "a.cc", false},
      {".c", "a.b.c", true},       {".c", "c", false},     {".*", "readme", true},
      {".*", "a.c", true},         {".c*", "x.cpp", true}, {".c*", "x.h", false},
      {".?", "a.h", true},         {".?", "a.hh", false},  {"c", "abc", true},
      {".T?t", "notes.TXT", true}, {".*.*", "a.b", false}, {".*.*", "a.b.c", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NamePattern(c.item).Matches(c.name), c.fits) << c.item << " " << c.name;
}

TEST(NamePatternTest, AnExtensionNeedsAByteBehindTheLastDot) {
  EXPECT_TRUE(HasExtension("a.c"));
  EXPECT_TRUE(HasExtension("a.b.c"));
  EXPECT_FALSE(HasExtension("readme"));
  EXPECT_FALSE(HasExtension("a."));
  EXPECT_FALSE(HasExtension("a.c."));
}

}  // namespace
}  // namespace pellora
