/*
 * Exercises a doubly linked list of strings that is addressed by POSITION handles and by index.
 * The first tests check the ends, links, index lookup, node reuse and splicing, largely by
 * comparing a walk from the head with one from the tail. The LineListReclaim tests churn megabytes
 * of text and bound GetRegionBytes against the live bytes, so they fail if the space of replaced
 * or removed lines is not won back. Several keep a vector of handles and a plain model side by
 * side with the list, and both must be edited in step with it.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/line_list.h"
#include "document/memory_budget.h"

namespace pellora {
namespace {

// GetNext returns the text at p and moves p on, leaving it null past the tail, which ends the
// loop. The lines are copied, so the result stays valid through later edits.
std::vector<std::string> Forward(const CLStringList& list) {
  std::vector<std::string> out;
  for (POSITION p = list.GetHeadPosition(); p;) out.emplace_back(list.GetNext(p));
  return out;
}

// Follows the backward links and then reverses, so a list whose two chains agree gives the same
// result as Forward. A link mended in one direction only shows up as a difference between the two.
std::vector<std::string> Backward(const CLStringList& list) {
  std::vector<std::string> out;
  for (POSITION p = list.GetTailPosition(); p;) out.emplace_back(list.GetPrev(p));
  std::reverse(out.begin(), out.end());
  return out;
}

// With two lines the valid indices are 0 and 1, so -1 and 2 must both give a null handle. Stepping
// off either end still returns the line stood on and leaves the handle null.
TEST(LineList, EndsAndIndexBounds) {
  CLStringList list(1000);
  EXPECT_FALSE(list.FindIndex(0));
  EXPECT_FALSE(list.GetHeadPosition());
  list.AddTail("a");
  POSITION only = list.AddTail("b");
  EXPECT_FALSE(list.FindIndex(-1));
  EXPECT_FALSE(list.FindIndex(2));
  POSITION p = only;
  EXPECT_EQ(list.GetNext(p), "b");
  EXPECT_FALSE(p);
  p = list.GetHeadPosition();
  EXPECT_EQ(list.GetPrev(p), "a");
  EXPECT_FALSE(p);
}

TEST(LineList, InsertAndRemoveKeepBothDirectionsLinked) {
  CLStringList list;
  POSITION a = list.AddTail("a");
  // Inserting after the tail has to move the tail as well. The next call puts "b" between two
  // existing nodes, where the tail must stay.
  POSITION c = list.InsertAfter(a, "c");
  EXPECT_EQ(list.GetTailPosition(), c);
  list.InsertAfter(a, "b");
  list.InsertAfter({}, "d");  // null appends
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Backward(list), Forward(list));
  // Takes off both ends of a, b, c, d, so the new head and the new tail must each lose their
  // outward link.
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Backward(list), Forward(list));
  // The second removal takes the last node, which is head and tail at once, so both ends must
  // become null.
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.GetHeadPosition());
  EXPECT_FALSE(list.GetTailPosition());
}

// The indices probed lie at both ends and on either side of 4096 and 65536, so a lookup that slips
// by one at such a step is caught.
TEST(LineList, ManyLinesReachEveryIndexBeforeAndAfterEdits) {
  CLStringList list(1000);
  const int n = 70000;
  for (int i = 0; i < n; ++i) list.AddTail(std::to_string(i));
  EXPECT_EQ(list.GetCount(), n);
  for (int i : {0, 1, 4095, 4096, 65535, 65536, n - 1})
    EXPECT_EQ(list.GetAt(list.FindIndex(i)), std::to_string(i));
  // After edits the index is rebuilt from the links.
  list.RemoveAt(list.FindIndex(10));
  list.InsertAfter(list.FindIndex(20000), "new");
  EXPECT_EQ(list.GetAt(list.FindIndex(10)), "11");
  EXPECT_EQ(list.GetAt(list.FindIndex(20000)), "20001");
  EXPECT_EQ(list.GetAt(list.FindIndex(20001)), "new");
  EXPECT_EQ(list.GetAt(list.FindIndex(50000)), "50000");
  EXPECT_EQ(list.GetAt(list.FindIndex(n - 1)), std::to_string(n - 1));
}

// Removing 3000 of 5000 lines leaves 2000, so the head used for the insertions is never null. The
// 3000 new lines bring the count back to 5000, which the nodes already allocated can hold, so the
// block count may not rise.
TEST(LineList, RemovedNodesAreReusedWithoutNewBlocks) {
  CLStringList list(1000);
  for (int i = 0; i < 5000; ++i) list.AddTail("line");
  std::size_t blocks = list.GetBlockCount();
  for (int i = 0; i < 3000; ++i) list.RemoveAt(list.GetHeadPosition());
  for (int i = 0; i < 3000; ++i) list.InsertAfter(list.GetHeadPosition(), "again");
  EXPECT_EQ(list.GetBlockCount(), blocks);
  EXPECT_EQ(list.GetCount(), 5000);
}

TEST(LineList, SetAtKeepsTheHandleAndBytesStayPut) {
  CLStringList list;
  POSITION a = list.AddTail("abcdef");
  POSITION b = list.AddTail("xyz");
  // One line shrinks from six bytes to two and its neighbour grows from three to 5000. Both
  // handles must go on reading their own text, whether or not the bytes had to move.
  EXPECT_TRUE(list.SetAt(a, "ab"));
  EXPECT_TRUE(list.SetAt(b, std::string(5000, 'q')));
  EXPECT_EQ(list.GetAt(a), "ab");
  EXPECT_EQ(list.GetAt(b), std::string(5000, 'q'));
  // An empty line is still a line: it keeps its node, its handle and its link to b.
  EXPECT_TRUE(list.SetAt(a, ""));
  EXPECT_EQ(list.GetAt(a), "");
  EXPECT_EQ(list.Next(a), b);
}

// Spelled out: GCC 12 warns wrongly about "a" + std::to_string(i) at -O3.
std::string Named(char prefix, int i) {
  // The parentheses matter: braces would choose the initializer list and give two characters, a
  // byte of value 1 and the prefix.
  std::string s(1, prefix);
  s += std::to_string(i);
  return s;
}

// Joins lists of 40, 25 and 3 lines, so the second starts at index 40, the third at 65, and index
// 67 is "c2". Every index is then compared with the order found by walking, which ties the index
// lookup to the links across both joins.
TEST(LineList, AppendListSplicesAndKeepsEveryIndexReachable) {
  CLStringList first(16), second(16), third(16);
  for (int i = 0; i < 40; ++i) first.AddTail(Named('a', i));
  for (int i = 0; i < 25; ++i) second.AddTail(Named('b', i));
  for (int i = 0; i < 3; ++i) third.AddTail(Named('c', i));
  second.RebaseForAppend(first.GetBlockCount(), first.GetRegionCount());
  ASSERT_TRUE(first.AppendList(second));
  ASSERT_TRUE(first.AppendList(third));  // not rebased beforehand: done on the way
  // Splicing hands the lines over, so the source list is left empty and does not keep a copy.
  EXPECT_EQ(second.GetCount(), 0);
  ASSERT_EQ(first.GetCount(), 68);
  std::vector<std::string> lines = Forward(first);
  EXPECT_EQ(lines, Backward(first));
  EXPECT_EQ(lines[40], "b0");
  EXPECT_EQ(lines[67], "c2");
  for (int i = 0; i < 68; ++i) EXPECT_EQ(first.GetAt(first.FindIndex(i)), lines[i]) << i;
  // The spliced list goes on working as one.
  first.InsertAfter(first.FindIndex(39), "mid");
  // "mid" takes index 40 and pushes "b0" to 41. With 69 lines present, "end" becomes index 69.
  first.AddTail("end");
  EXPECT_EQ(first.GetAt(first.FindIndex(40)), "mid");
  EXPECT_EQ(first.GetAt(first.FindIndex(69)), "end");
  EXPECT_EQ(Forward(first), Backward(first));
}

TEST(LineList, BytesAreKeptExactlyIncludingNul) {
  CLStringList list;
  // The length is passed because a string built from the literal alone would stop at the NUL after
  // the first byte.
  std::string bytes("a\0b\xff", 4);
  POSITION p = list.AddTail(bytes);
  EXPECT_EQ(list.GetAt(p), bytes);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetAt(list.AddTail("again")), "again");
}

// The appended list brings two nodes but no text. The line added afterwards must not be written
// over "kept", which would happen if the join lost track of the bytes in use.
TEST(LineList, AppendingAListOfEmptyLinesKeepsTheBytesBefore) {
  CLStringList first(16), blanks(16);
  first.AddTail("kept");
  blanks.AddTail("");
  blanks.AddTail("");
  ASSERT_TRUE(first.AppendList(blanks));
  first.AddTail("after");
  EXPECT_EQ(Forward(first), (std::vector<std::string>{"kept", "", "", "after"}));
}

// Line i as written by the given pass: its own bytes, length as asked.
std::string PassLine(int i, int pass, std::size_t length) {
  std::string s = Named(static_cast<char>('a' + pass % 26), i);
  // Pads with the pass's capital letter and never cuts the number off: PassLine(12, 1, 6) is
  // "b12BBB", while a length of 2 still gives "b12". Letters repeat after 26 passes.
  s.resize(std::max(length, s.size()), static_cast<char>('A' + pass % 26));
  return s;
}

constexpr int kLines = 60000;  // ~8 MiB of lines: well past kCompactMinDead

// Handles come back in list order, so handles[i] belongs to line i, which holds PassLine(i, 0,
// length).
std::vector<POSITION> FillLines(CLStringList& list, std::size_t length) {
  std::vector<POSITION> handles;
  for (int i = 0; i < kLines; ++i) handles.push_back(list.AddTail(PassLine(i, 0, length)));
  return handles;
}

TEST(LineListReclaim, ReplacingEveryLineOverManyPassesKeepsMemoryBounded) {
  CLStringList list(1000);
  std::vector<POSITION> handles = FillLines(list, 130);
  std::size_t live = 0;
  for (int pass = 1; pass <= 12; ++pass) {
    // Longer and shorter by turns: stores anew, then shrinks in place.
    std::size_t length = pass % 2 ? 140 : 120;
    live = 0;
    for (int i = 0; i < kLines; ++i) {
      std::string line = PassLine(i, pass, length);
      ASSERT_TRUE(list.SetAt(handles[i], line));
      live += line.size();
    }
    // Checked after each pass, not just at the end. If nothing were reclaimed, the six passes of
    // 140 bytes would add 8.4 MB apiece to the first 7.8 MB, about 58 MB, while the bound after
    // pass 12 is 21.6 MB.
    EXPECT_LT(list.GetRegionBytes(), 3 * live) << "pass " << pass;
  }
  ASSERT_EQ(list.GetCount(), kLines);
  POSITION p = list.GetHeadPosition();
  for (int i = 0; i < kLines; ++i) {
    // Compares the handle before GetNext moves p on. Reclaiming may move the text, but the nodes
    // must keep their handles and their order.
    ASSERT_EQ(p, handles[i]);
    ASSERT_EQ(list.GetNext(p), PassLine(i, 12, 120)) << i;
  }
  EXPECT_EQ(list.GetAt(list.FindIndex(kLines / 2)), PassLine(kLines / 2, 12, 120));
}

// Replace All pass after pass: a marker in every tenth line made longer, then
// shorter again, in lines of many lengths. Without reuse each longer pass
// stores its lines anew until the dead bytes outweigh the live ones.
TEST(LineListReclaim, LengthenedLinesReuseTheBytesOfLinesReplacedBefore) {
  constexpr int kLineCount = 200000;
  auto length = [](int i, int pass) {
    return static_cast<std::size_t>(20 + i % 61) + (i % 10 == 0 ? pass % 2 * 3 : 0);
  };
  CLStringList list(1000);
  std::vector<POSITION> handles;
  for (int i = 0; i < kLineCount; ++i)
    handles.push_back(list.AddTail(PassLine(i, 0, length(i, 0))));
  const std::size_t before = list.GetRegionBytes();
  std::size_t most = before;
  for (int pass = 1; pass <= 24; ++pass) {
    for (int i = 0; i < kLineCount; i += 10)
      ASSERT_TRUE(list.SetAt(handles[i], PassLine(i, pass, length(i, pass))));
    most = std::max(most, list.GetRegionBytes());
  }
  // One longer pass writes about 20000 lines of 53 bytes on average, roughly 1.06 MB. That is a
  // tenth of the 10 MB held and twice the growth allowed here, so gaps left by replaced lines have
  // to be filled.
  EXPECT_LT(most, before + before / 20);
  POSITION p = list.GetHeadPosition();
  for (int i = 0; i < kLineCount; ++i) {
    ASSERT_EQ(p, handles[i]);
    // Lines outside the tenths were never touched and must still read as pass 0, even where
    // neighbouring text was moved or reused.
    ASSERT_EQ(list.GetNext(p), PassLine(i, i % 10 == 0 ? 24 : 0, length(i, 24))) << i;
  }
}

TEST(LineListReclaim, SpaceOfRemovedLinesGoesToLaterInsertions) {
  CLStringList list(1000);
  std::vector<POSITION> handles = FillLines(list, 130);
  std::vector<std::string> model;
  for (int i = 0; i < kLines; ++i) model.push_back(PassLine(i, 0, 130));
  // Every line is 130 bytes long and each round restores the line count, so this total of 7.8 MB
  // holds at the end of every round.
  std::size_t live = model.size() * 130;
  for (int round = 1; round <= 4; ++round) {
    // Removes nine lines in ten, then writes as many bytes back.
    std::vector<std::string> kept;
    std::vector<POSITION> keptHandles;
    for (std::size_t i = 0; i < model.size(); ++i) {
      if (i % 10 == 0) {
        kept.push_back(model[i]);
        keptHandles.push_back(handles[i]);
      } else {
        list.RemoveAt(handles[i]);
      }
    }
    EXPECT_LT(list.GetRegionBytes(), 3 * live) << "round " << round;
    // Model and handles are rebuilt in list order: a kept line, with its old handle, followed by
    // the nine lines inserted after it.
    model.clear();
    handles.clear();
    for (std::size_t i = 0; i < kept.size(); ++i) {
      model.push_back(kept[i]);
      handles.push_back(keptHandles[i]);
      for (int k = 1; k < 10; ++k) {
        model.push_back(PassLine(static_cast<int>(i), round * 10 + k, 130));
        handles.push_back(list.InsertAfter(handles.back(), model.back()));
        // A null handle must stop the test here, since passing it to the next InsertAfter would
        // append at the tail.
        ASSERT_TRUE(handles.back());
      }
    }
    EXPECT_LT(list.GetRegionBytes(), 3 * live) << "round " << round;
  }
  EXPECT_EQ(Forward(list), model);
  for (std::size_t i = 0; i < model.size(); i += 997) EXPECT_EQ(list.GetAt(handles[i]), model[i]);
}

// Random edits against a plain vector, with enough churn for many compactions.
TEST(LineListReclaim, RandomEditsReadBackThroughHandlesAndIndices) {
  std::mt19937 rng(20240611);
  // The bounds are inclusive, hence n - 1. n must not be zero, because the subtraction would wrap
  // round to the largest size; the callers test for an empty model first.
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  CLStringList list(64);
  std::vector<std::string> model;
  std::vector<POSITION> handles;
  std::size_t stored = 0;
  auto randomLine = [&] {
    std::string s(pick(3000), '\0');
    for (char& c : s) c = static_cast<char>(pick(256));
    stored += s.size();
    return s;
  };
  for (int op = 0; op < 30000; ++op) {
    // Of ten draws, 0 inserts, 1 inserts below 500 lines and removes from there on, 2 copies from
    // within the list, and the other seven replace. The list therefore climbs to about 500 lines
    // and then hovers there.
    std::size_t what = model.empty() ? 0 : pick(10);
    std::size_t i = model.empty() ? 0 : pick(model.size());
    if (what == 0 || (what == 1 && model.size() < 500)) {
      std::string s = randomLine();
      POSITION p = model.empty() ? list.AddTail(s) : list.InsertAfter(handles[i], s);
      ASSERT_TRUE(p);
      std::size_t at = model.empty() ? 0 : i + 1;
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), s);
      handles.insert(handles.begin() + static_cast<std::ptrdiff_t>(at), p);
    } else if (what == 1) {
      list.RemoveAt(handles[i]);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
      handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (what == 2) {
      // A string that points into the list itself.
      std::size_t from = pick(model.size());
      // The expected text is copied out before SetAt runs, as the source bytes may move during the
      // call. The source and the target can also be the same line, which then becomes a prefix of
      // itself.
      std::string expect = model[from].substr(0, pick(3000));
      ASSERT_TRUE(list.SetAt(handles[i], list.GetAt(handles[from]).substr(0, expect.size())));
      model[i] = expect;
    } else {
      std::string s = randomLine();
      ASSERT_TRUE(list.SetAt(handles[i], s));
      model[i] = s;
    }
    if (op % 3000 == 2999 && !model.empty()) {
      ASSERT_EQ(list.GetCount(), static_cast<std::int64_t>(model.size()));
      ASSERT_EQ(Forward(list), model) << "op " << op;
      ASSERT_EQ(Backward(list), model);
      for (int k = 0; k < 50; ++k) {
        std::size_t j = pick(model.size());
        ASSERT_EQ(list.GetAt(handles[j]), model[j]);
        // Compares handles and not text, so a lookup that lands on another line with equal bytes
        // still fails.
        ASSERT_EQ(list.FindIndex(static_cast<std::int64_t>(j)), handles[j]);
      }
    }
  }
  // About eight operations in ten write a random line averaging 1500 bytes, some 36 MB in total,
  // while around 500 lines stay alive. A quarter of what was written is thus out of reach without
  // reclaiming.
  EXPECT_LT(list.GetRegionBytes(), stored / 4);
}

TEST(LineListReclaim, SetAtFromALineOfTheSameListSurvivesCompaction) {
  CLStringList list(1000);
  std::vector<POSITION> handles;
  std::vector<std::string> model;
  for (int i = 0; i < kLines; ++i) {
    model.push_back(PassLine(i, 0, i % 2 ? 200 : 100));
    handles.push_back(list.AddTail(model.back()));
  }
  // Each line takes its successor's bytes: half grow, so some edit compacts.
  const std::size_t bytes = list.GetRegionBytes();
  for (int pass = 0; pass < 4; ++pass) {
    for (std::size_t i = 0; i < model.size(); ++i) {
      std::size_t next = (i + 1) % model.size();
      ASSERT_TRUE(list.SetAt(handles[i], list.GetAt(handles[next])));
      model[i] = model[next];
    }
  }
  EXPECT_LT(list.GetRegionBytes(), 2 * bytes);
  EXPECT_EQ(Forward(list), model);
}

TEST(LineListReclaim, BudgetThatRefusesCompactionLosesNoEditAndNoLine) {
  CLStringList list(1000);
  std::vector<POSITION> handles = FillLines(list, 130);
  std::size_t before = list.GetRegionBytes();
  MemoryBudget none(0);
  list.SetBudget(&none);
  // Shrinking in place and removing need no new memory, however much they leave dead.
  for (int i = 0; i < kLines; ++i) {
    if (i % 4 == 0)
      list.RemoveAt(handles[i]);
    else
      ASSERT_TRUE(list.SetAt(handles[i], PassLine(i, 1, 20))) << i;
  }
  // An unchanged size shows that no compaction took place, although 15000 lines were removed and
  // 45000 shrank from 130 bytes to 20, leaving about 6.9 MB of 7.8 MB dead.
  EXPECT_EQ(list.GetRegionBytes(), before);
  std::vector<std::string> expected;
  for (int i = 0; i < kLines; ++i)
    if (i % 4) expected.push_back(PassLine(i, 1, 20));
  EXPECT_EQ(Forward(list), expected);
  // Without the budget later edits compact again.
  list.SetBudget(nullptr);
  std::size_t live = 0;
  for (int pass = 2; pass <= 4; ++pass) {
    live = 0;
    std::size_t length = 80 + 10 * static_cast<std::size_t>(pass);  // longer: stored anew
    for (int i = 1; i < kLines; ++i) {
      // Every fourth line was removed above, so its handle no longer names a line and must not be
      // used.
      if (i % 4 == 0) continue;
      ASSERT_TRUE(list.SetAt(handles[i], PassLine(i, pass, length)));
      live += length;
    }
  }
  EXPECT_LT(list.GetRegionBytes(), 3 * live);
  EXPECT_EQ(list.GetAt(list.FindIndex(0)), PassLine(1, 4, 120));
}

TEST(LineListReclaim, SplicedListsCompactAsOne) {
  CLStringList first(1000), second(1000);
  FillLines(first, 130);
  FillLines(second, 130);
  second.RebaseForAppend(first.GetBlockCount(), first.GetRegionCount());
  ASSERT_TRUE(first.AppendList(second));
  std::vector<POSITION> handles;
  // The handles are gathered from the joined list itself, so handles[i] is its line i across both
  // halves.
  for (POSITION p = first.GetHeadPosition(); p; p = first.Next(p)) handles.push_back(p);
  ASSERT_EQ(handles.size(), 2u * kLines);
  // Two passes of longer lines: the first leaves fewer dead bytes than live ones.
  for (std::size_t length : {150, 160}) {
    // The pass at 150 bytes retires 15.6 MB and writes 18 MB; the pass at 160 retires those 18 MB
    // too, which tips the balance towards dead bytes unless gaps were reused.
    for (std::size_t i = 0; i < handles.size(); ++i)
      ASSERT_TRUE(first.SetAt(handles[i], PassLine(static_cast<int>(i), 3, length)));
  }
  EXPECT_LT(first.GetRegionBytes(), 3 * handles.size() * 160);
  for (std::size_t i = 0; i < handles.size(); i += 499)
    EXPECT_EQ(first.GetAt(handles[i]), PassLine(static_cast<int>(i), 3, 160));
  EXPECT_EQ(Forward(first), Backward(first));
}

}  // namespace
}  // namespace pellora
