/*
 * Checks the translation of files through a table of old and new byte strings, from the decoding
 * of typed escapes up to CFileBuf::Translate. Expected output is either written by hand or made by
 * Reference, a byte-by-byte loop over FindTranslation, whose own rule of table order has a
 * separate test. The fixture runs each translation in a temporary directory with a recording meter
 * and pump, then looks at the output, the status, the count and the names left behind. The later
 * tests are about files: refused inputs and outputs, failed writes, growing input and a process
 * killed midway.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document/file_buf.h"
#include "document/recording_services.h"
#include "document/translation.h"
#include "platform/leftover_saves.h"
#include "support/file_size_limit.h"
#include "support/killed_save.h"
#include "support/temp_dir.h"
#include "support/written_files.h"

namespace pellora {
namespace {

using test::TempDir;

// Builds a table as a user would type it: {"[013][010]", "[010]"} becomes an entry whose old
// string is the 2 bytes CR LF and whose new string is 1 byte.
std::vector<TransEntry> Table(const std::vector<std::pair<std::string, std::string>>& typed) {
  std::vector<TransEntry> table;
  for (const auto& [old, replacement] : typed) {
    // Both lengths start at 0 because DecodeEscapes adds to the count it is given.
    TransEntry& e = table.emplace_back(TransEntry{old, 0, replacement, 0});
    // Decodes in place, with the same string as source and target, so DecodeEscapes must not clear
    // its target before it has read the source.
    DecodeEscapes(e.szOld, e.szOld, &e.nOldLen);
    DecodeEscapes(e.szNew, e.szNew, &e.nNewLen);
  }
  return table;
}

// The translation done the plainest way, for comparison.
std::string Reference(const std::string& in, const std::vector<TransEntry>& table, long* count) {
  // Replaced text goes straight to out and is not looked at again: with a to aa, "aba" gives
  // "aabaa" and 2. The count is added to, so callers start it at 0. The loop relies on
  // FindTranslation never choosing an entry with an empty old string, as pos would then stand
  // still.
  std::string out;
  for (std::size_t pos = 0; pos < in.size();) {
    const TransEntry* e = FindTranslation(in.data() + pos, in.size() - pos, table);
    if (!e) {
      out.push_back(in[pos++]);
      continue;
    }
    out.append(e->szNew, 0, static_cast<std::size_t>(e->nNewLen));
    pos += static_cast<std::size_t>(e->nOldLen);
    ++*count;
  }
  return out;
}

class TranslateTest : public ::testing::Test {
 protected:
  struct Result {
    std::string out;
    long count;
    TranslateStatus status;
  };

  Result Run(const std::vector<TransEntry>& table, const std::string& input) {
    std::string in = dir.Write("in.txt", input);
    std::string out = dir.File("out.txt");
    // The status is set to kOk beforehand, so tests that care about a failure start from the
    // opposite value or expect another one.
    Result r{"", 0, TranslateStatus::kOk};
    r.count = Translate(in, out, table, &r.status);
    r.out = TempDir::Read(out);
    return r;
  }

  long Translate(const std::string& in, const std::string& out, std::vector<TransEntry> table,
                 TranslateStatus* status) {
    // The meter and pump belong to the fixture, so they outlive the CFileBuf and their records add
    // up over the calls of one test.
    Services services = DefaultServices();
    services.meter = &meter;
    services.pump = &pump;
    CFileBuf buf(services);
    return buf.Translate(in, out, table, status);
  }

  // Only the files the test made: no temporary left behind.
  std::vector<std::string> Names() const {
    // Sorted, because a directory is listed in no particular order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  test::RecordingMeter meter;
  test::CountingPump pump;
};

TEST(DecodeEscapesTest, BracketsOfThreeCharactersAreBytes) {
  struct Case {
    std::string typed;
    std::string bytes;
  };
  // An escape is a bracket, exactly three characters and a closing bracket, read as atoi would:
  // leading blanks and a sign are accepted, "6x5" stops at 6 and "abc" gives 0. The number is cut
  // to a byte, so 256 becomes 0 and -01 becomes 0xff. In "[[013]]" the first bracket has no
  // closing one four places on, so it stays as it is, and the escape starts at the second.
  const Case cases[] = {
      {"", ""},
      {"[013]", "\r"},
      {"a[009]b", "a\tb"},
      {"[000]", std::string(1, '\0')},
      {"[255]", "\xff"},
      {"[-01]", "\xff"},
      {"[256]", std::string(1, '\0')},
      {"[ 65]", "A"},
      {"[\t+9]", "\t"},
      {"[6x5]", "\x06"},
      {"[abc]", std::string(1, '\0')},
      {"[[013]]", "[\r]"},
      {"[12]", "[12]"},
      {"[1234]", "[1234]"},
      {"x[", "x["},
      {"x[013", "x[013"},
      {"[01]", "[01]"},
      {"ab[0]", "ab[0]"},
      {"[013][010]", "\r\n"},
  };
  for (const Case& c : cases) {
    // The target starts with old content and the count at 3 to show that the first is replaced and
    // the second is added to: "[013][010]" leaves 2 bytes and a count of 5.
    std::string dst = "left over";
    int count = 3;
    DecodeEscapes(c.typed, dst, &count);
    EXPECT_EQ(dst, c.bytes) << c.typed;
    EXPECT_EQ(count, 3 + static_cast<int>(c.bytes.size())) << c.typed;
  }
}

TEST(DecodeEscapesTest, NeverReadsPastTheEndOfAView) {
  // The view stops before a ']' that the underlying buffer holds.
  std::string buffer = "a[013]";
  std::string dst;
  int count = 0;
  // The bracket at index 1 needs its partner at index 5, which is just past the 5-byte view, so
  // the text stays undecoded.
  DecodeEscapes(std::string_view(buffer).substr(0, 5), dst, &count);
  EXPECT_EQ(dst, "a[013");
  EXPECT_EQ(count, 5);
}

TEST(FindTranslationTest, FirstMatchingEntryInTableOrder) {
  std::vector<TransEntry> table = Table({{"ab", "X"}, {"abc", "Y"}, {"b", "Z"}});
  // An empty old string would match at every position; the search for "cd" below shows that it is
  // passed over. It is added before any address is taken, since growing the vector may move the
  // entries.
  table.push_back(TransEntry{"", 0, "never", 5});
  EXPECT_EQ(FindTranslation("abc", 3, table), &table[0]);
  EXPECT_EQ(FindTranslation("bc", 2, table), &table[2]);
  EXPECT_EQ(FindTranslation("ab", 1, table), nullptr);  // only 'a' remains
  EXPECT_EQ(FindTranslation("cd", 2, table), nullptr);
}

TEST_F(TranslateTest, EdgeCasesOfTheTable) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> table;
    std::string input;
    std::string output;
    long count;
  };
  // The order in the table decides, not the length: "abc" never gets its turn after "ab", so
  // "abcab" becomes "XcX". Lone CRs survive the CR LF entry. Strings with a NUL are built with an
  // explicit length, as a plain literal would end at the first one. The ten-entry table has ten
  // different first bytes, and its last entry must match "jk" yet leave "jz" alone.
  const Case cases[] = {
      {"first entry wins", {{"ab", "X"}, {"abc", "Y"}}, "abcab", "XcX", 2},
      {"CR LF to LF", {{"[013][010]", "[010]"}}, "a\r\nb\r\n\r\rc\n", "a\nb\n\r\rc\n", 2},
      {"empty new deletes", {{"x", ""}}, "axbxxc", "abc", 3},
      {"partial old at the end", {{"abc", "Y"}}, "abcab", "Yab", 1},
      {"no re-scan", {{"a", "aa"}}, "aba", "aabaa", 2},
      {"NUL bytes",
       {{"[000]b", "[255][000]"}},
       std::string("a\0b\0", 4),
       std::string("a\xff\0\0", 4),
       1},
      {"empty table", {}, "unchanged", "unchanged", 0},
      {"many first bytes",
       {{"a", "1"},
        {"b", "2"},
        {"c", "3"},
        {"d", "4"},
        {"e", "5"},
        {"f", "6"},
        {"g", "7"},
        {"h", "8"},
        {"i", "9"},
        {"jk", "0"}},
       "abcdefghijkjz",
       "1234567890jz",
       10},
      {"empty input", {{"a", "b"}}, "", "", 0},
  };
  for (const Case& c : cases) {
    Result r = Run(Table(c.table), c.input);
    EXPECT_EQ(r.status, TranslateStatus::kOk) << c.name;
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.count, c.count) << c.name;
  }
}

TEST_F(TranslateTest, MatchAcrossTheOutputBlockBoundary) {
  std::vector<TransEntry> table = Table({{"abc", "[013][010]"}});
  // The five positions put abc just before the block boundary, across it at two places, on it and
  // just after it. With kTranslateBlockBytes - 1 bytes in front, the two replacement bytes
  // themselves fall on either side of the boundary.
  for (std::size_t before = kTranslateBlockBytes - 3; before <= kTranslateBlockBytes + 1;
       ++before) {
    std::string input = std::string(before, 'x') + "abc" + std::string(kTranslateBlockBytes, 'y');
    input += "abc";
    Result r = Run(table, input);
    std::string expected =
        std::string(before, 'x') + "\r\n" + std::string(kTranslateBlockBytes, 'y') + "\r\n";
    EXPECT_EQ(r.count, 2) << before;
    // Compared inside EXPECT_TRUE so that a failure does not print strings of more than a block.
    EXPECT_TRUE(r.out == expected) << before;
  }
}

// Random tables over a small alphabet, so that entries overlap, compete and
// shadow each other: few or many entries, few or many first bytes, single
// bytes replaced by single bytes, deletions and long replacements.
class RandomTables {
 public:
  explicit RandomTables(unsigned seed) : m_rng(seed) {}

  // The length is 0 to maxLen, so the result may be empty. Only the first letters characters of
  // kAlphabet are used, so letters must be from 1 to its size.
  std::string Pick(std::size_t maxLen, std::size_t letters) {
    std::string s(m_rng() % (maxLen + 1), ' ');
    for (char& ch : s) ch = kAlphabet[m_rng() % letters];
    return s;
  }
  std::vector<TransEntry> Table(std::size_t letters) {
    std::vector<TransEntry> table;
    // Three times in four the table has 0 to 8 entries, otherwise 12 to 23.
    for (std::size_t n = m_rng() % 4 ? m_rng() % 9 : 12 + m_rng() % 12; n > 0; --n) {
      // An old string may come out empty; such an entry must be ignored by both the plain loop and
      // the code under test.
      std::string old = Pick(3, letters);
      // One replacement in eight may be up to 40 bytes long, far longer than the 3 bytes at most
      // that it replaces; an empty one is a deletion.
      std::string replacement = m_rng() % 8 == 0 ? Pick(40, letters) : Pick(3, letters);
      table.push_back(TransEntry{old, static_cast<int>(old.size()), replacement,
                                 static_cast<int>(replacement.size())});
    }
    return table;
  }
  // Either a, b, c and d alone, which makes matches frequent, or all 11 characters with CR, LF and
  // NUL.
  std::size_t Letters() { return m_rng() % 2 ? 4 : kAlphabet.size(); }
  // Gives 0 to n - 1; n must not be 0.
  std::size_t Below(std::size_t n) { return m_rng() % n; }

  static inline const std::string kAlphabet = std::string("abcdefgh\r\n", 10) + '\0';

 private:
  std::mt19937 m_rng;
};

TEST_F(TranslateTest, AgreesWithThePlainLoop) {
  // std::mt19937 yields the same numbers for a seed everywhere, so the round printed by a failure
  // can be run again.
  RandomTables random(20240611);
  const std::size_t sizes[] = {0, 1, 63, 129, 1000, 70000, 3 * kTranslateBlockBytes + 17};
  for (std::size_t round = 0; round < 40; ++round) {
    std::size_t letters = random.Letters();
    // The table and the input draw on the same letters; otherwise few entries would ever match.
    std::vector<TransEntry> table = random.Table(letters);
    std::string input;
    while (input.size() < sizes[round % std::size(sizes)]) input += random.Pick(64, letters);
    // Pick adds up to 64 bytes at a time, so the loop may overshoot; this cuts the input to the
    // exact size.
    input.resize(sizes[round % std::size(sizes)]);
    long expectedCount = 0;
    std::string expected = Reference(input, table, &expectedCount);
    Result r = Run(table, input);
    ASSERT_EQ(r.status, TranslateStatus::kOk);
    ASSERT_EQ(r.count, expectedCount) << round;
    ASSERT_TRUE(r.out == expected) << round;
  }
}

// Every scan and every block size, the smallest ones included, against the plain loop.
TEST(TranslationDispatchTest, EveryScanAndBlockSizeAgrees) {
  RandomTables random(7);
  for (int round = 0; round < 200; ++round) {
    std::size_t letters = random.Letters();
    std::vector<TransEntry> table = random.Table(letters);
    std::string input = random.Pick(600, letters);
    long expectedCount = 0;
    std::string expected = Reference(input, table, &expectedCount);
    for (bool avx2 : {true, false}) {
      TranslationDispatch dispatch(table, avx2);
      std::size_t room = 1 + random.Below(150);
      // A replacement can have 40 bytes while room is as small as 1, so the buffer has Slack()
      // bytes beyond room.
      std::vector<char> block(room + dispatch.Slack());
      std::string out;
      long count = 0;
      for (std::size_t pos = 0; pos < input.size();) {
        std::size_t written = 0;
        // Run returns the input bytes it used up and sets written for this call alone, while count
        // grows over the calls. A call that used up nothing would loop forever.
        pos += dispatch.Run(input.data() + pos, input.size() - pos, block.data(), room, &written,
                            &count);
        out.append(block.data(), written);
      }
      ASSERT_EQ(out, expected) << round << " avx2 " << avx2 << " room " << room;
      ASSERT_EQ(count, expectedCount) << round;
      // The same input streamed through small windows that decide their bytes
      // only up to the longest old string before their end.
      std::size_t window = dispatch.LongestOld() + 1 + random.Below(100);
      out.clear();
      count = 0;
      for (std::size_t pos = 0; pos < input.size();) {
        std::size_t n = std::min(window, input.size() - pos);
        bool last = pos + n == input.size();
        // A window that is not the last has its full size, at least LongestOld() + 1, so limit is
        // at least 1. With a longest old string of 3 and a window of 4, only byte 0 is decided,
        // with enough bytes in view for any match there. At the end of the input nothing more can
        // complete a match, so everything is decided.
        std::size_t limit = last ? n : n - dispatch.LongestOld();
        std::size_t written = 0;
        pos += dispatch.RunUpTo(input.data() + pos, n, limit, block.data(), room, &written, &count);
        out.append(block.data(), written);
      }
      ASSERT_EQ(out, expected) << round << " window " << window;
      ASSERT_EQ(count, expectedCount) << round;
    }
  }
}

TEST_F(TranslateTest, ReplacementsAcrossTheSeamsOfTheReadWindow) {
  // The file is read a few MiB at a time; an earlier, longer entry must still
  // win over a shorter one wherever a seam cuts it.
  std::vector<TransEntry> table = Table({{"abcdef", "1"}, {"ab", "2"}, {"f[010]", "3"}});
  std::string input;
  for (std::size_t mib : {4u, 8u, 12u}) {
    // Ten copies of 9 bytes start 40 bytes before the MiB mark, so the mark falls inside the fifth
    // copy, right after "abcd". Deciding there too early would choose "ab", and the rest, "cdef"
    // and a line end, would then wrongly match the third entry.
    input.resize((mib << 20) - 40, 'x');
    for (int k = 0; k < 10; ++k) input += "abcdef\nab";
  }
  // Here the end of the file does cut "abcdef" short, so "ab" is right and "cde" stays.
  input += "abcde";
  long expectedCount = 0;
  std::string expected = Reference(input, table, &expectedCount);
  Result r = Run(table, input);
  ASSERT_EQ(r.status, TranslateStatus::kOk);
  EXPECT_EQ(r.count, expectedCount);
  EXPECT_TRUE(r.out == expected);
}

TEST_F(TranslateTest, RefusesToWriteOverTheInput) {
  const std::string text = "abc abc";
  std::string in = dir.Write("in.txt", text);
  ASSERT_EQ(::symlink(in.c_str(), dir.File("sym.txt").c_str()), 0);
  ASSERT_EQ(::link(in.c_str(), dir.File("hard.txt").c_str()), 0);
  // The symbolic and the hard link have other paths but lead to the same file, so comparing names
  // would not be enough.
  for (const char* name : {"in.txt", "sym.txt", "hard.txt"}) {
    TranslateStatus status = TranslateStatus::kOk;
    EXPECT_EQ(Translate(in, dir.File(name), Table({{"a", "b"}}), &status), 0);
    EXPECT_EQ(status, TranslateStatus::kSameFile) << name;
    EXPECT_EQ(TempDir::Read(in), text) << name;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"hard.txt", "in.txt", "sym.txt"}));
  // The refusal comes before the meter has moved at all.
  EXPECT_TRUE(meter.values.empty());
}

TEST_F(TranslateTest, FailuresLeaveAnExistingOutputIntact) {
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
  std::string out = dir.Write("out.txt", "precious");
  struct Case {
    std::string in;
    std::string out;
    TranslateStatus status;
  };
  // The FIFO has no writer, so an ordinary open for reading would hang instead of failing.
  const Case cases[] = {
      {dir.File("missing"), out, TranslateStatus::kInputOpenFailed},
      {dir.File("sub"), out, TranslateStatus::kInputOpenFailed},
      {dir.File("fifo"), out, TranslateStatus::kInputOpenFailed},
  };
  for (const Case& c : cases) {
    TranslateStatus status = TranslateStatus::kOk;
    EXPECT_EQ(Translate(c.in, c.out, Table({{"e", "E"}}), &status), 0);
    EXPECT_EQ(status, c.status) << c.in;
    EXPECT_EQ(TempDir::Read(out), "precious") << c.in;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "out.txt", "sub"}));
}

TEST_F(TranslateTest, FullDiskLeavesTheExistingOutputIntact) {
  std::string in = dir.Write("in.txt", std::string(5 << 20, 'a'));
  std::string out = dir.Write("out.txt", "precious");
  TranslateStatus status = TranslateStatus::kOk;
  {
    // The 5 MiB input doubles to 10 MiB, which cannot fit under a limit of 1 MiB. The block ends
    // the limit before the results are checked.
    test::FileSizeLimit full(1 << 20);
    EXPECT_EQ(Translate(in, out, Table({{"a", "bb"}}), &status), 0);
  }
  EXPECT_EQ(status, TranslateStatus::kWriteFailed);
  EXPECT_EQ(TempDir::Read(out), "precious");
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(TranslateTest, OutputThatCannotBeCreated) {
  std::string in = dir.Write("in.txt", "abc");
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  for (const std::string& out : {dir.File("no/such/dir/out.txt"), dir.File("sub")}) {
    TranslateStatus status = TranslateStatus::kOk;
    EXPECT_EQ(Translate(in, out, Table({{"a", "b"}}), &status), 0);
    EXPECT_EQ(status, TranslateStatus::kOutputCreateFailed) << out;
  }
  // The directory given as output must still be there, not replaced by a file.
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "sub"}));
}

TEST_F(TranslateTest, RefusesAReadOnlyOutput) {
  std::string in = dir.Write("in.txt", "abc");
  std::string out = dir.Write("out.txt", "precious");
  // Replacing a file by rename needs write permission on its directory only, so the refusal has to
  // come from looking at the file itself.
  ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
  TranslateStatus status = TranslateStatus::kOk;
  EXPECT_EQ(Translate(in, out, Table({{"a", "b"}}), &status), 0);
  EXPECT_EQ(status, TranslateStatus::kOutputReadOnly);
  EXPECT_EQ(TempDir::Read(out), "precious");
  EXPECT_TRUE(meter.values.empty());
}

TEST_F(TranslateTest, OutputWithOtherNamesStaysOneFile) {
  dir.Write("out.txt", "old");
  ASSERT_EQ(::link(dir.File("out.txt").c_str(), dir.File("alias.txt").c_str()), 0);
  Result r = Run(Table({{"a", "b"}}), "aa");
  EXPECT_EQ(r.status, TranslateStatus::kOk);
  // Renaming a new file over out.txt would leave "old" under the alias; reading "bb" there shows
  // that both names still lead to one file.
  EXPECT_EQ(TempDir::Read(dir.File("alias.txt")), "bb");
  EXPECT_EQ(Names(), (std::vector<std::string>{"alias.txt", "in.txt", "out.txt"}));
}

// A sysfs attribute claims a page but yields fewer bytes: what it holds is
// translated, to its real end.
TEST_F(TranslateTest, ReadsAFileToItsRealEndWhateverItsSizeSays) {
  const std::string in = "/sys/kernel/mm/transparent_hugepage/enabled";
  struct stat st {};
  // The test needs a file that holds less than its stated size; without one it proves nothing and
  // is skipped.
  if (::stat(in.c_str(), &st) != 0 || st.st_size <= 0 || TempDir::Read(in).size() >= 4096u)
    GTEST_SKIP() << "no sysfs attribute to read short";
  std::string content = TempDir::Read(in);
  std::string out = dir.Write("out.txt", "old");
  TranslateStatus status = TranslateStatus::kInputOpenFailed;
  // Each a is one replacement, so this is also the count to expect.
  long a = static_cast<long>(std::count(content.begin(), content.end(), 'a'));
  EXPECT_EQ(Translate(in, out, Table({{"a", "b"}}), &status), a);
  EXPECT_EQ(status, TranslateStatus::kOk);
  std::replace(content.begin(), content.end(), 'a', 'b');
  EXPECT_EQ(TempDir::Read(out), content);
}

// A log written while it is translated: what it held at the start is
// translated, and the output ends there.
TEST_F(TranslateTest, InputThatGrowsMeanwhileEndsWhereItEndedAtTheStart) {
  const std::size_t start = 3 * kTranslateBlockBytes + 7;
  std::string in = dir.Write("in.txt", std::string(start, 'a'));
  // Adds one block to the input at each of its first eight calls, which come while the translation
  // is running. Closing the file each time flushes the bytes, so a later read can see them.
  class FeedingPump final : public IYieldPump {
   public:
    explicit FeedingPump(std::string path) : m_path(std::move(path)) {}
    void PumpMessages() override {
      if (++m_calls > 8) return;  // a log that stops, so a reader that follows it ends too
      std::FILE* f = std::fopen(m_path.c_str(), "ab");
      if (!f) return;
      std::fwrite(m_more.data(), 1, m_more.size(), f);
      std::fclose(f);
    }

   private:
    std::string m_path;
    int m_calls = 0;
    std::string m_more = std::string(kTranslateBlockBytes, 'a');
  } feeding(in);
  Services services = DefaultServices();
  services.pump = &feeding;
  TranslateStatus status = TranslateStatus::kWriteFailed;
  long count = 0;
  {
    CFileBuf buf(services);
    std::vector<TransEntry> table = Table({{"a", "b"}});
    count = buf.Translate(in, dir.File("out.txt"), table, &status);
  }
  EXPECT_EQ(status, TranslateStatus::kOk);
  EXPECT_EQ(count, static_cast<long>(start));
  EXPECT_TRUE(TempDir::Read(dir.File("out.txt")) == std::string(start, 'b'));
  // Shows that the pump did feed the file; had its fopen failed, the checks above would pass
  // without testing growth.
  EXPECT_GT(std::filesystem::file_size(in), start);
}

// Killed at any step of rewriting an output with a second link, the output
// holds its old content or the translation, or both are kept for recovery.
TEST_F(TranslateTest, KilledOverAHardLinkedOutputLeavesItWholeOrRecoverable) {
  TempDir state;
  // Records of unfinished saves go below XDG_STATE_HOME, so a directory of its own keeps this test
  // apart from the user's real ones. It must be set before the first translation.
  test::ScopedEnv stateHome("XDG_STATE_HOME", state.Path());
  const std::string old(2 << 20, 'o');
  std::string in = dir.Write("in.txt", std::string(3 << 20, 'a'));
  std::string out = dir.Write("out.txt", old);
  ASSERT_EQ(::link(out.c_str(), dir.File("alias.txt").c_str()), 0);
  const std::string translated(3 << 20, 'b');
  int offered = 0;
  int step = 1;
  // Repeats the translation, killed one step later each time, until a run gets through to the end.
  for (; test::KilledAtStep(step,
                            [&] {
                              TranslateStatus status = TranslateStatus::kWriteFailed;
                              Translate(in, out, Table({{"a", "b"}}), &status);
                              return status == TranslateStatus::kOk;
                            });
       ++step) {
    std::vector<LeftoverSave> left = FindLeftoverSaves();
    if (!left.empty()) {
      ++offered;
      // While a save is recorded, the output may be half written, so the complete old content must
      // be in the kept copy; finishing the save must then give the whole translation.
      EXPECT_TRUE(TempDir::Read(left[0].files.oldCopy) == old) << step;
      ASSERT_TRUE(SettleLeftoverSave(left[0], SettleWay::kFinish));
      EXPECT_TRUE(TempDir::Read(out) == translated) << step;
    } else {
      const std::string now = TempDir::Read(out);
      // With nothing to recover, the output must be entirely one or the other, never a mixture.
      EXPECT_TRUE(now == old || now == translated) << step;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"alias.txt", "in.txt", "out.txt"})) << step;
    // Puts the old content back for the next step by truncating the file in place, which keeps the
    // hard link that this test depends on.
    std::ofstream(out, std::ios::binary | std::ios::trunc) << old;
  }
  // Makes sure that several steps really went through recovery, not just through the branch
  // without a leftover.
  EXPECT_GT(offered, 3);
  EXPECT_TRUE(TempDir::Read(dir.File("alias.txt")) == translated);
}

TEST_F(TranslateTest, ReplacesAnExistingOutputWhole) {
  dir.Write("out.txt", "a much longer old content than the new one");
  // The new content is much shorter, so overwriting without cutting the file would leave a tail of
  // the old.
  Result r = Run(Table({{"a", "b"}}), "aa");
  EXPECT_EQ(r.out, "bb");
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(TranslateTest, MeterClimbsPerBlockAndEndsAtZero) {
  Result one = Run(Table({{"a", "b"}}), "abc");
  EXPECT_EQ(one.status, TranslateStatus::kOk);
  // A single block takes the meter from 5 straight to 100; the second 100 and the 0 close every
  // successful run here.
  EXPECT_EQ(meter.values, (std::vector<int>{5, 100, 100, 0}));

  // The recorders still hold the first run's values.
  meter.values.clear();
  pump.calls = 0;
  Run(Table({{"a", "b"}}), std::string(20 * kTranslateBlockBytes, 'x'));
  // Blocks of 5% each: the meter jumps 5 ahead, so it moves every other block.
  std::vector<int> expected = {5};
  // For 20 blocks the full sequence is 5, then 10 to 100 in tens, then 100 and 0.
  for (int shown = 10; shown <= 100; shown += 10) expected.push_back(shown);
  expected.insert(expected.end(), {100, 0});
  EXPECT_EQ(meter.values, expected);
  // One call for each of the 20 blocks and at least two more.
  EXPECT_GE(pump.calls, 20 + 2);
}

}  // namespace
}  // namespace pellora
