/*
 * Reads small files through the text mode reader and checks that CR LF becomes one LF, even across
 * a block boundary, while other bytes stay.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text_mode_reader.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

std::vector<std::string> ReadAll(const std::string& path, std::size_t max) {
  TextModeReader r;
  EXPECT_TRUE(r.Open(path));
  std::vector<std::string> out;
  std::string line;
  while (r.ReadString(line, max)) out.push_back(line);
  EXPECT_FALSE(r.Failed());
  return out;
}

TEST(TextModeReader, CrLfIsOneLineFeedAndOtherBytesStay) {
  test::TempDir dir;
  std::string path = dir.Write("t", "a\r\nb\rc\n\x1a\x1a\r\r\nend");
  EXPECT_EQ(ReadAll(path, 100), (std::vector<std::string>{"a\n", "b\rc\n", "\x1a\x1a\r\n", "end"}));
  // The limit counts converted bytes: "a\r\n" fits in 2 as "a\n", while the final "end" splits
  // into "en" and "d".
  EXPECT_EQ(ReadAll(path, 2),
            (std::vector<std::string>{"a\n", "b\r", "c\n", "\x1a\x1a", "\r\n", "en", "d"}));
}

TEST(TextModeReader, CrLfAcrossItsReadBlocks) {
  test::TempDir dir;
  // The CR lands at offset 65535 and the LF at 65536, on either side of a 64 KiB boundary.
  std::string bytes(64 * 1024 - 1, 'x');
  bytes += "\r\ny";
  std::vector<std::string> lines = ReadAll(dir.Write("t", bytes), 1 << 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(64 * 1024 - 1, 'x') + "\n");
  EXPECT_EQ(lines[1], "y");
}

}  // namespace
}  // namespace pellora
