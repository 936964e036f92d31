/*
 * Checks the find, blank and count kernels against plain loops, on each SIMD path the processor
 * runs. The loops here and std::count give the expected answers; the buffers come from the shared
 * helpers, which put a sought byte at each position of lengths around the vector widths, or draw
 * long random ones. OnEachPath forces one path at a time, and a failed comparison names that path.
 */
#include "simd/control_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "simd/count_byte.h"
#include "simd/each_path.h"

namespace pellora::simd {
namespace {

std::size_t FirstControl(const std::string& s, std::size_t from) {
  // A from at or past the end skips the loop, so the size is the answer.
  for (std::size_t i = from; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) < 0x20) return i;
  return s.size();
}

std::string Blanked(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

// Buffers whose every byte is one the kernels must tell apart: the edges of
// the control range, NUL, and the bytes from 0x80, which signed compares misread.
std::vector<std::string> Cases() {
  std::vector<std::string> cases;
  for (char fill : {'a', ' ', '\x80', '\xff'})
    for (char sought : {'\0', '\x1f', '\n', '\t'}) {
      // A fill of ' ' with '\x1f' sought sets 0x20 beside 0x1f, the two sides of the limit.
      std::vector<std::string> more = test::EdgeBuffers(fill, sought);
      cases.insert(cases.end(), more.begin(), more.end());
    }
  for (unsigned seed = 1; seed <= 4; ++seed)
    cases.push_back(test::RandomBuffer(100000, test::AllBytes(), seed));
  // Sparse controls, so that the vector loops run long between hits.
  cases.push_back(test::RandomBuffer(100000, std::string(200, 'x') + "\x85\xfe\n", 5));
  return cases;
}

TEST(SimdControlBytes, FindAndBlankAgreeWithAPlainLoopOnEveryPath) {
  const std::vector<std::string> cases = Cases();
  // A failed ASSERT returns from this lambda alone, so the paths after it still run.
  test::OnEachPath([&](Path path) {
    for (const std::string& s : cases) {
      for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{17}}) {
        if (from > s.size()) continue;
        ASSERT_EQ(FindControl(s.data(), from, s.size()), FirstControl(s, from))
            << PathName(path) << " size " << s.size() << " from " << from;
      }
      // BlankControl writes in place, and the later paths need s unchanged.
      std::string blanked = s;
      BlankControl(blanked.data(), blanked.size());
      ASSERT_EQ(blanked, Blanked(s)) << PathName(path) << " size " << s.size();
    }
  });
}

TEST(SimdControlBytes, FindFromTheEndOrBeyondGivesTheEnd) {
  const std::string s = "ab\ncd";
  test::OnEachPath([&](Path path) {
    EXPECT_EQ(FindControl(s.data(), s.size(), s.size()), s.size()) << PathName(path);
    EXPECT_EQ(FindControl(s.data(), s.size() + 3, s.size()), s.size()) << PathName(path);
  });
}

TEST(SimdCountByte, CountsAgreeWithAPlainLoopOnEveryPath) {
  std::vector<std::string> cases = test::EdgeBuffers('x', '\n');
  for (std::string& s : test::EdgeBuffers('\n', '\0')) cases.push_back(std::move(s));
  // Longer than the byte counters hold between their sums.
  cases.push_back(test::RandomBuffer(255 * 16 * 3 + 7, "\n\nab", 1));
  // 100001 is 32 * 3125 + 1, so one byte is left over after whole vectors of 16 or 32.
  cases.push_back(test::RandomBuffer(100001, test::AllBytes(), 2));
  test::OnEachPath([&](Path path) {
    for (const std::string& s : cases)
      for (char b : {'\n', '\0', '\xff'})
        ASSERT_EQ(CountByte(s.data(), s.size(), b),
                  static_cast<std::size_t>(std::count(s.begin(), s.end(), b)))
            << PathName(path) << " size " << s.size() << " byte " << int(b);
  });
}

}  // namespace
}  // namespace pellora::simd
