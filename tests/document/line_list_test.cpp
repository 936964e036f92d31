#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/line_list.h"

namespace pellora {
namespace {

std::vector<std::string> Forward(const CLStringList& list) {
  std::vector<std::string> out;
  for (POSITION p = list.GetHeadPosition(); p;) out.emplace_back(list.GetNext(p));
  return out;
}

std::vector<std::string> Backward(const CLStringList& list) {
  std::vector<std::string> out;
  for (POSITION p = list.GetTailPosition(); p;)
    out.insert(out.begin(), std::string(list.GetPrev(p)));
  return out;
}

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
  POSITION c = list.InsertAfter(a, "c");
  EXPECT_EQ(list.GetTailPosition(), c);
  list.InsertAfter(a, "b");
  list.InsertAfter({}, "d");  // null appends
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Backward(list), Forward(list));
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Backward(list), Forward(list));
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.GetHeadPosition());
  EXPECT_FALSE(list.GetTailPosition());
}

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
  EXPECT_TRUE(list.SetAt(a, "ab"));
  EXPECT_TRUE(list.SetAt(b, std::string(5000, 'q')));
  EXPECT_EQ(list.GetAt(a), "ab");
  EXPECT_EQ(list.GetAt(b), std::string(5000, 'q'));
  EXPECT_TRUE(list.SetAt(a, ""));
  EXPECT_EQ(list.GetAt(a), "");
  EXPECT_EQ(list.Next(a), b);
}

// Spelled out: GCC 12 warns wrongly about "a" + std::to_string(i) at -O3.
std::string Named(char prefix, int i) {
  std::string s(1, prefix);
  s += std::to_string(i);
  return s;
}

TEST(LineList, AppendListSplicesAndKeepsEveryIndexReachable) {
  CLStringList first(16), second(16), third(16);
  for (int i = 0; i < 40; ++i) first.AddTail(Named('a', i));
  for (int i = 0; i < 25; ++i) second.AddTail(Named('b', i));
  for (int i = 0; i < 3; ++i) third.AddTail(Named('c', i));
  second.RebaseForAppend(first.GetBlockCount(), first.GetRegionCount());
  ASSERT_TRUE(first.AppendList(second));
  ASSERT_TRUE(first.AppendList(third));  // not rebased beforehand: done on the way
  EXPECT_EQ(second.GetCount(), 0);
  ASSERT_EQ(first.GetCount(), 68);
  std::vector<std::string> lines = Forward(first);
  EXPECT_EQ(lines, Backward(first));
  EXPECT_EQ(lines[40], "b0");
  EXPECT_EQ(lines[67], "c2");
  for (int i = 0; i < 68; ++i) EXPECT_EQ(first.GetAt(first.FindIndex(i)), lines[i]) << i;
  // The spliced list goes on working as one.
  first.InsertAfter(first.FindIndex(39), "mid");
  first.AddTail("end");
  EXPECT_EQ(first.GetAt(first.FindIndex(40)), "mid");
  EXPECT_EQ(first.GetAt(first.FindIndex(69)), "end");
  EXPECT_EQ(Forward(first), Backward(first));
}

TEST(LineList, BytesAreKeptExactlyIncludingNul) {
  CLStringList list;
  std::string bytes("a\0b\xff", 4);
  POSITION p = list.AddTail(bytes);
  EXPECT_EQ(list.GetAt(p), bytes);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetAt(list.AddTail("again")), "again");
}

}  // namespace
}  // namespace pellora
