#include <gtest/gtest.h>

#include "document/line_selection.h"

namespace pellora {
namespace {

TEST(LineSelection, RangeRunsBetweenTheEndsWhicheverWayItWasMade) {
  struct Case {
    LineIndex anchor, end, lo, hi;
  };
  // The keys and drags take the ends past either end of the document.
  const Case cases[] = {{2, 7, 2, 7}, {7, 2, 2, 7}, {4, 4, 4, 4}, {-3, 1, -3, 1}, {5, -2, -2, 5}};
  for (const Case& c : cases) {
    LineSelection sel{true, c.anchor, c.end};
    EXPECT_EQ(sel.Lo(), c.lo) << c.anchor << ".." << c.end;
    EXPECT_EQ(sel.Hi(), c.hi) << c.anchor << ".." << c.end;
  }
}

TEST(LineSelection, ExtendsToTheDocumentsEndsFromTheSelectedLines) {
  LineSelection sel;
  sel.SelectLine(6);
  sel.end = 3;
  sel.ExtendToLast(9);
  EXPECT_EQ(sel.anchor, 3);  // the first selected line, not where it began
  EXPECT_EQ(sel.end, 9);
  sel = {false, 4, 8};
  EXPECT_TRUE(sel.ExtendToFirst());
  EXPECT_TRUE(sel.active);
  EXPECT_EQ(sel.Lo(), 0);
  EXPECT_EQ(sel.Hi(), 8);
  // Already from the first line, or from above it: nothing changes.
  for (LineIndex anchor : {0, -2}) {
    sel = {false, anchor, 5};
    EXPECT_FALSE(sel.ExtendToFirst());
    EXPECT_FALSE(sel.active);
    EXPECT_EQ(sel.anchor, anchor);
    EXPECT_EQ(sel.end, 5);
  }
  sel.Clear();
  EXPECT_FALSE(sel.active);
  EXPECT_EQ(sel.Lo(), 0);
  EXPECT_EQ(sel.Hi(), 0);
}

}  // namespace
}  // namespace pellora
