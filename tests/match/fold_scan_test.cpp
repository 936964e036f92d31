#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "document/hit_lines.h"
#include "document/scanner.h"
#include "match/case_fold.h"
#include "match/fold_pattern.h"
#include "match/fold_reference.h"
#include "match/hit_finder.h"
#include "match/matcher.h"
#include "match/utf8.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// ASCII, Latin-1 bytes, letters of two and three bytes (some of whose case
// forms differ in length), bytes that are no UTF-8, controls and brackets.
constexpr std::string_view kPieces[] = {"a",
                                        "b",
                                        "k",
                                        "K",
                                        "s",
                                        " ",
                                        "\n",
                                        "\t",
                                        "\r\n",
                                        "\xE4",
                                        "\xC4",
                                        "\xFC",
                                        "\xC3\xA4",
                                        "\xC3\x84",
                                        "\xC3\xBC",
                                        "\xC3\x9C",
                                        "\xCF\x83",
                                        "\xCE\xA3",
                                        "\xCF\x82",
                                        "\xC3\x9F",
                                        "\xE1\xBA\x9E",
                                        "\xC5\xBF",
                                        "\xE2\x84\xAA",
                                        "\xC3",
                                        "\xE2\x84",
                                        "\x80",
                                        "\xED\xA0\x80",
                                        "\xC0\xAF",
                                        "[",
                                        "]"};

// Texts that fold by Unicode rules: plain, with a blank, a control, gaps.
constexpr std::string_view kTexts[] = {
    "\xC3\x84",              // Ä
    "k\xC3\xA4",             // kä: k has a form of three bytes
    "\xC3\x9F",              // ß, whose forms differ in length
    "\xCF\x83\xCF\x82",      // σς
    "\xE2\x84\xAA",          // the Kelvin sign
    "\xC3\xA4 K",            // a blank inside
    "\xC3\xA4\tb",           // a control: never in the scan
    "\xC3\xA4[2]s",          // a gap
    "K\xC3\xBC[1]\xCE\xA3",  //
    "[2]\xC3\xBC",           // a gap behind an empty prefix
    "\xC3\xBC\\[1]",         // the literal bracket
};

class FoldScanTest : public ::testing::Test {
 protected:
  FoldScanTest() : m_fd(memfd_create("fold_scan_test", MFD_CLOEXEC)) {}
  ~FoldScanTest() override { ::close(m_fd); }

  std::string Content(std::string_view text) {
    std::string s;
    const std::size_t pieces = m_rng() % 40;
    for (std::size_t k = 0; k < pieces; ++k) {
      if (m_rng() % 8 == 0)
        s += AnyForm(text);
      else
        s += kPieces[m_rng() % std::size(kPieces)];
    }
    return s;
  }
  // The text with each letter in one of its case forms, chosen at random.
  std::string AnyForm(std::string_view text) {
    std::string s;
    char32_t c;
    for (std::size_t i = 0; i < text.size();) {
      i += DecodeUtf8(text.data() + i, text.size() - i, &c);
      const std::vector<char32_t> forms = CaseVariants(c);
      AppendUtf8(forms[m_rng() % forms.size()], &s);
    }
    return s;
  }
  int File(std::string_view content) {
    EXPECT_EQ(::ftruncate(m_fd, 0), 0);
    EXPECT_EQ(::pwrite(m_fd, content.data(), content.size(), 0),
              static_cast<ssize_t>(content.size()));
    EXPECT_EQ(::lseek(m_fd, 0, SEEK_SET), 0);
    return m_fd;
  }

  std::mt19937 m_rng{20};
  int m_fd;
};

// Every reader of the literal text against the slow reference, on content
// read whole and in chunks so small that letters split across seams.
TEST_F(FoldScanTest, EveryReaderAgreesWithTheSlowReference) {
  for (std::string_view text : kTexts) {
    const Pattern parts = PreparePattern(text, true);
    ASSERT_TRUE(FoldPattern::Applies(parts)) << text;
    for (bool wholeWord : {false, true}) {
      const MatchOptions match{std::string(text), false, wholeWord};
      const HitFinder hits(text, false);
      const HitFinder::Mode mode = hits.ModeFor(wholeWord);
      const auto line = CompileMatcher(match, MatchFlavor::kLine).matcher;
      for (int round = 0; round < 150; ++round) {
        const std::string content = Content(text);
        SCOPED_TRACE(::testing::Message() << "text " << text << " whole " << wholeWord
                                          << " content " << ::testing::PrintToString(content));
        const test::RefHit want = test::RefFirst(content, text, wholeWord, true);
        std::size_t end = npos;
        EXPECT_EQ(hits.First(content.data(), content.size(), 0, true, true, mode, &end),
                  want.begin);
        if (want.begin != npos) {
          EXPECT_EQ(end, want.end);
        }

        for (std::size_t chunk : {1, 2, 3, 5, 64}) {
          EXPECT_EQ(FileScanner(text, false, chunk).ScanFd(File(content), wholeWord),
                    want.begin != npos)
              << "chunk " << chunk;
          std::vector<HitLine> lines;
          HitLineReader reader(text, false, chunk);
          ASSERT_TRUE(reader.Read(File(content), wholeWord, &lines, nullptr,
                                  std::numeric_limits<std::int64_t>::max(), 1));
          ASSERT_EQ(lines.size(), want.begin != npos ? 1u : 0u) << "chunk " << chunk;
          if (lines.empty()) continue;
          const std::size_t lf = want.begin == 0 ? npos : content.rfind('\n', want.begin - 1);
          const std::size_t begin = lf == npos ? 0 : lf + 1;
          EXPECT_EQ(lines[0].line, 1 + std::count(content.begin(), content.begin() + begin, '\n'));
          EXPECT_EQ(lines[0].column, static_cast<std::int64_t>(want.begin - begin) + 1);
        }

        const test::RefHit onLine = test::RefFirst(content, text, wholeWord, false);
        const MatchResult r = line->First(content.data(), content.size(), 0, {}, nullptr);
        EXPECT_EQ(r.Found() ? r.span.begin : npos, onLine.begin);
        if (r.Found()) {
          EXPECT_EQ(r.span.end, onLine.end);
        }
      }
    }
  }
}

TEST_F(FoldScanTest, MunichIsFoundAsGrepFindsIt) {
  const std::string content = "Stadt M\xC3\xBCnchen\n";
  for (std::string_view text : {"M\xC3\x9CNCHEN", "m\xC3\xBCnchen", "M\xC3\xBCNCHEN"}) {
    EXPECT_TRUE(FileScanner(text, false).ScanFd(File(content), false)) << text;
    EXPECT_TRUE(FileScanner(text, false).ScanFd(File(content), true)) << text;
    EXPECT_FALSE(FileScanner(text, true).ScanFd(File(content), false)) << text;
  }
  EXPECT_TRUE(FileScanner("M\xC3\xBCnchen", true).ScanFd(File(content), false));
  // A Latin-1 file is not UTF-8: its ü is a byte of its own.
  EXPECT_FALSE(FileScanner("M\xC3\x9CNCHEN", false).ScanFd(File("M\xFCnchen"), false));
}

TEST_F(FoldScanTest, AGapBetweenTheTwoBytesOfALetterKeepsTheByteRule) {
  // Prefix and suffix are no UTF-8 on their own, though they make ö together.
  const std::string_view text = "k\xC3[2]\xB6";
  EXPECT_FALSE(FoldPattern::Applies(PreparePattern(text, true)));
  EXPECT_TRUE(FileScanner(text, false).ScanFd(File("K\xC3xx\xB6"), false));
}

TEST_F(FoldScanTest, TheReachKeepsALongerFormWholeAcrossASeam) {
  // k stands for three bytes: a text of three letters can take seven.
  const std::string content = std::string(13, ' ') + "\xE2\x84\xAA\xC3\xB6ln ";
  const HitFinder hits("k\xC3\xB6ln", false);
  EXPECT_EQ(hits.Reach(), 3u + 2 + 1 + 1 + 1);
  for (std::size_t chunk = 1; chunk <= 12; ++chunk)
    EXPECT_TRUE(FileScanner("k\xC3\xB6ln", false, chunk).ScanFd(File(content), true)) << chunk;
}

}  // namespace
}  // namespace pellora
