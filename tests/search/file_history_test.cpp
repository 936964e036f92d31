#include "search/file_history.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace pellora {
// Failures show the entry, not its bytes.
inline void PrintTo(const CHistory& entry, std::ostream* out) {
  *out << entry.m_szFile << "[" << entry.m_lLine << "]";
}
}  // namespace pellora

using namespace pellora;

namespace {

using Entries = std::deque<CHistory>;

// The oldest entry goes as the 64th comes: 63 stay, in the order recorded.
TEST(FileHistoryTest, KeepsTheNewest63OldestFirst) {
  FileHistory history;
  Entries expected;
  for (int n = 0; n < 63; ++n) {
    history.Record("f" + std::to_string(n), n);
    expected.push_back({"f" + std::to_string(n), n});
  }
  EXPECT_EQ(history.Entries(), expected);
  ASSERT_EQ(history.Entries().size(), 63U);

  history.Record("f63", 63);
  expected.erase(expected.begin());
  expected.push_back({"f63", 63});
  EXPECT_EQ(history.Entries(), expected);
}

// The same file left twice, even one after the other, is two entries.
TEST(FileHistoryTest, RecordsDuplicatesAgain) {
  FileHistory history;
  history.Record("a", 3);
  history.Record("b", 0);
  history.Record("a", 3);
  history.Record("a", 9);
  EXPECT_EQ(history.Entries(), (Entries{{"a", 3}, {"b", 0}, {"a", 3}, {"a", 9}}));
}

// Stepping back uses the newest entry up; a put-back entry is newest again.
TEST(FileHistoryTest, TakeNewestWalksBackAndPutBackRestores) {
  FileHistory history;
  EXPECT_TRUE(history.empty());
  EXPECT_FALSE(history.TakeNewest());
  history.Record("a", 5);
  history.Record("b", 7);
  history.Record("c", 0);

  std::optional<CHistory> entry = history.TakeNewest();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->m_szFile, "c");
  history.PutBack(std::move(*entry));
  EXPECT_EQ(history.Entries(), (Entries{{"a", 5}, {"b", 7}, {"c", 0}}));

  Entries taken;
  while (std::optional<CHistory> next = history.TakeNewest()) {
    taken.push_back(*next);
  }
  EXPECT_EQ(taken, (Entries{{"c", 0}, {"b", 7}, {"a", 5}}));
  EXPECT_TRUE(history.empty());
  EXPECT_FALSE(history.TakeNewest());
}

}  // namespace
