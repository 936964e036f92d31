#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "document/line_list.h"
#include "document/paginate.h"

namespace pellora {
namespace {

// Hands out the lengths a few at a time, so the batches' seams are crossed.
class FixedLengths final : public LineLengths {
 public:
  FixedLengths(std::vector<std::uint32_t> lengths, std::size_t batch)
      : m_lengths(std::move(lengths)), m_batch(batch) {}
  std::size_t Fill(std::span<std::uint32_t> out) override {
    std::size_t n = std::min({out.size(), m_batch, m_lengths.size() - m_next});
    std::copy_n(m_lengths.begin() + static_cast<std::ptrdiff_t>(m_next), n, out.begin());
    m_next += n;
    return n;
  }

 private:
  std::vector<std::uint32_t> m_lengths;
  std::size_t m_batch;
  std::size_t m_next = 0;
};

Pagination Pages(std::vector<std::uint32_t> lengths, std::int64_t rowsPerPage, int wrapCol,
                 std::size_t batch = 7) {
  FixedLengths source(std::move(lengths), batch);
  return Paginate(source, rowsPerPage, wrapCol);
}

// The page starts from page 1 on, the document's end included.
std::vector<PageStart> Starts(const Pagination& p) {
  EXPECT_EQ(p.starts.size(), static_cast<std::size_t>(p.lastPage) + 2);
  return {p.starts.begin() + 1, p.starts.end()};
}

TEST(Paginate, RowsOfALine) {
  struct Case {
    std::size_t length;
    int wrap;
    std::int64_t rows;
  } cases[] = {{200, 80, 3}, {0, 80, 1}, {80, 80, 1}, {81, 80, 2}, {5000, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(RowsOfLine(c.length, c.wrap), c.rows) << c.length << " at " << c.wrap;
  }
}

TEST(Paginate, OneRowLinesFillWholePages) {
  // 59 rows a page: 118 lines are two full pages, the 119th a third page.
  Pagination two = Pages(std::vector<std::uint32_t>(118, 10), 59, 0);
  EXPECT_EQ(two.lastPage, 2);
  EXPECT_EQ(Starts(two), (std::vector<PageStart>{{0, 0}, {59, 0}, {118, 0}}));

  Pagination three = Pages(std::vector<std::uint32_t>(119, 10), 59, 0);
  EXPECT_EQ(three.lastPage, 3);
  EXPECT_EQ(Starts(three), (std::vector<PageStart>{{0, 0}, {59, 0}, {118, 0}, {119, 0}}));
}

TEST(Paginate, EmptyDocumentIsOneEmptyPage) {
  Pagination p = Pages({}, 59, 80);
  EXPECT_EQ(p.lastPage, 1);
  EXPECT_EQ(Starts(p), (std::vector<PageStart>{{0, 0}, {0, 0}}));
}

TEST(Paginate, WrappedLineThatDoesNotFitMovesToTheNextPage) {
  // 58 one-row lines leave one row; the 200-byte line needs 3 of 80 columns.
  std::vector<std::uint32_t> lengths(58, 0);
  lengths.push_back(200);
  lengths.push_back(0);
  Pagination p = Pages(lengths, 59, 80);
  EXPECT_EQ(Starts(p), (std::vector<PageStart>{{0, 0}, {58, 0}, {60, 0}}));
}

TEST(Paginate, LineLongerThanAPageIsCutAcrossPages) {
  // 5 rows a page; the middle line takes 12 rows of 10 bytes: after the
  // short first line it starts page 2 and goes on over pages 3 and 4, whose
  // remaining 2 rows leave room for the last line.
  Pagination p = Pages({10, 120, 10}, 5, 10);
  EXPECT_EQ(p.lastPage, 4);
  EXPECT_EQ(Starts(p), (std::vector<PageStart>{{0, 0}, {1, 0}, {1, 5}, {1, 10}, {3, 0}}));
}

TEST(Paginate, EndsOnPagesTooSmallForARow) {
  for (std::int64_t rows : {0, -3}) {
    Pagination p = Pages({3, 25}, rows, 10);
    EXPECT_EQ(Starts(p), (std::vector<PageStart>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}})) << rows;
  }
}

TEST(Paginate, WalksAListAndYieldsOnLongDocuments) {
  CLStringList lines;
  const std::int64_t count = 150'000;
  for (std::int64_t i = 0; i < count; ++i) {
    ASSERT_TRUE(lines.AddTail(i == 70'000 ? std::string(250, 'x') : std::string("ab")));
  }
  ListLineLengths source(lines);
  int yields = 0;
  Pagination p = Paginate(source, 100, 100, [&] { ++yields; });
  // The 3-row line at 70,000 pushes every page start after it back by 2.
  EXPECT_EQ(p.lastPage, (count + 2 + 99) / 100);
  EXPECT_EQ(p.starts[2], (PageStart{100, 0}));
  EXPECT_EQ(p.starts[702], (PageStart{70'098, 0}));
  EXPECT_EQ(p.starts.back(), (PageStart{count, 0}));
  EXPECT_EQ(yields, 2);
}

TEST(Paginate, YieldsWhileOneLineIsCutOverManyPages) {
  FixedLengths source({200'000}, 7);
  int yields = 0;
  Pagination p = Paginate(source, 1, 1, [&] { ++yields; });
  EXPECT_EQ(p.lastPage, 200'000);
  EXPECT_EQ(p.starts.back(), (PageStart{1, 0}));
  EXPECT_GE(yields, 3);
}

}  // namespace
}  // namespace pellora
