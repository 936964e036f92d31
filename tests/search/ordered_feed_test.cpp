// The ordered feed driven by hand, on this thread alone: workers finish
// their files out of turn, the held lines reach their bound in the middle
// of a batch, and the turn passes files finished without lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "search/ordered_feed.h"

namespace pellora {
namespace {

constexpr int kFiles = 24;
constexpr std::size_t kBigText = 3 << 20;  // three of them pass the bound

std::string Name(std::uint64_t place) {
  char name[16];
  std::snprintf(name, sizeof name, "r/f%02u.c", static_cast<unsigned>(place));
  return name;
}

class Printed : public IHitLineSink {
 public:
  bool Lines(const std::string& path, const std::vector<HitLine>&) override {
    paths.push_back(path);
    return true;
  }
  std::vector<std::string> paths;
};

class OrderedFeedTest : public ::testing::Test {
 protected:
  OrderedFeedTest() {
    feed.SetSink(&printed);
    feed.AddRoot(DirRef::Root("r", 0), "r/");
  }

  // Files 12 to 17 hold a big line each, 5 and 21 a small one, the others none.
  static std::vector<HitLine> LinesOf(std::uint64_t place) {
    if (place >= 12 && place <= 17) return {{1, 1, std::string(kBigText, 'x')}};
    if (place == 5 || place == 21) return {{1, 1, "x"}};
    return {};
  }
  static std::size_t Bytes(std::uint64_t place) { return HeldBytes(LinesOf(place).front()); }

  // A worker and the file it reads.
  struct Hand {
    OrderedFeed::Worker share;
    FileTurn turn;
  };
  // The worker's next file, which must be the one at place.
  void Expect(Hand& hand, std::uint64_t place) {
    ASSERT_TRUE(feed.Next(hand.share, &hand.turn, list));
    EXPECT_EQ(hand.turn.place, place);
    EXPECT_EQ(hand.turn.path, Name(place));
  }
  void Finish(Hand& hand) {
    const std::uint64_t place = hand.turn.place;
    feed.Finish(hand.share, std::move(hand.turn), LinesOf(place));
  }
  std::vector<std::string> Paths(std::vector<std::uint64_t> places) {
    std::vector<std::string> paths;
    for (const std::uint64_t place : places) paths.push_back(Name(place));
    return paths;
  }

  OrderedFeed feed;
  Printed printed;
  // Listed backwards: the feed puts them in order.
  OrderedFeed::Lister list = [](const DirRef& dir, const std::string& path,
                                OrderedFeed::Children& out) {
    for (int i = kFiles - 1; i >= 0; --i)
      out.AddFile(dir, Name(static_cast<std::uint64_t>(i)), path.size(), false);
  };
  Hand a, b, c, d;
};

TEST_F(OrderedFeedTest, HeldLinesStayWithinTheBoundAndTheTurnPassesFilesWithoutLines) {
  // Each takes half of what is ready: a 0-11, b 12-17, c 18-20, d 21.
  Expect(a, 0);
  Expect(b, 12);
  Expect(c, 18);
  Expect(d, 21);

  // b's third big file reaches the bound: it gives 15-17 back unbegun.
  Finish(b);
  Expect(b, 13);
  Finish(b);
  Expect(b, 14);
  Finish(b);
  EXPECT_EQ(feed.WaitingBytes(), Bytes(12) + Bytes(13) + Bytes(14));
  // c finishes two files without lines out of turn and reads its third.
  Finish(c);
  Expect(c, 19);
  Finish(c);
  Expect(c, 20);
  Finish(d);
  EXPECT_EQ(feed.WaitingBytes(), Bytes(12) + Bytes(13) + Bytes(14) + Bytes(21));
  EXPECT_TRUE(printed.paths.empty());

  // Beyond the bound a keeps none of its batch but still reads the file
  // whose turn it is, whose lines go out as it finishes it.
  Finish(a);
  for (std::uint64_t place = 1; place <= 11; ++place) {
    Expect(a, place);
    Finish(a);
    if (place == 5) {
      EXPECT_EQ(printed.paths, Paths({5}));
    }
  }
  EXPECT_EQ(printed.paths, Paths({5, 12, 13, 14}));
  EXPECT_EQ(feed.WaitingBytes(), Bytes(21));

  // Below the bound again, what b gave back goes to whoever asks first.
  Expect(a, 15);
  Finish(a);
  Expect(a, 16);
  Finish(a);
  Expect(b, 17);
  Finish(b);
  EXPECT_EQ(printed.paths, Paths({5, 12, 13, 14, 15, 16, 17}));
  // The turn has passed c's two and stands at its third: finishing it
  // lets d's held line go out at once.
  Finish(c);
  EXPECT_EQ(printed.paths, Paths({5, 12, 13, 14, 15, 16, 17, 21}));
  EXPECT_EQ(feed.WaitingBytes(), 0u);

  Expect(d, 22);
  Finish(d);
  Expect(d, 23);
  Finish(d);
  for (Hand* hand : {&a, &b, &c, &d}) EXPECT_FALSE(feed.Next(hand->share, &hand->turn, list));
  EXPECT_EQ(feed.PeakWaitingBytes(), Bytes(12) + Bytes(13) + Bytes(14) + Bytes(21));
}

}  // namespace
}  // namespace pellora
