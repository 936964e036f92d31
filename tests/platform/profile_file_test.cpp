#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/decimal_text.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::TempDir;

class ProfileFileTest : public ::testing::Test {
 protected:
  ProfileFile Read(std::string_view content) {
    ProfileFile file(dir.Write("PELLORA.INI", content));
    EXPECT_TRUE(file.Load());
    return file;
  }
  TempDir dir;
};

TEST_F(ProfileFileTest, SectionsAndKeysCompareWithoutCase) {
  ProfileFile file = Read("[settings]\ntabsize=4\n[FONT]\nFaceName = DejaVu Sans \n");
  EXPECT_EQ(file.GetInt("Settings", "TabSize", 2), 4);
  EXPECT_EQ(file.GetString("Font", "facename", "Arial", 31), "DejaVu Sans");
  EXPECT_EQ(file.GetString("Font", "Missing", "Arial", 31), "Arial");
  EXPECT_EQ(file.GetInt("Nowhere", "TabSize", 2), 2);
}

TEST_F(ProfileFileTest, IntegersReadAsLeadingDigitsElseTheDefault) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"12ab", 12}, {"-3", -3}, {"+7", 7}, {" 5", 5},
               {"abc", 99},  {"", 99},   {"-", 99}, {"99999999999", 2147483647}};
  for (const Case& c : cases) {
    ProfileFile file = Read(std::string("[S]\nK=") + c.value + "\n");
    EXPECT_EQ(file.GetInt("S", "K", 99), c.expected) << c.value;
  }
}

TEST_F(ProfileFileTest, StringsAreCutAtTheBufferSize) {
  ProfileFile file = Read("[Searches]\nSearch1=" + std::string(600, 'x') + "\n");
  EXPECT_EQ(file.GetString("Searches", "Search1", "", 511).size(), 511u);
}

TEST_F(ProfileFileTest, WritingAKeyKeepsEveryOtherLine) {
  ProfileFile file = Read("; kept comment\n[Settings]\nTabSize=2\nOther=x\n\n[Font]\nHeight=11\n");
  file.WriteInt("SETTINGS", "tabsize", 8);   // an existing key keeps its spelling
  file.WriteString("Settings", "New", "v");  // a new key joins its section
  file.WriteString("Paths", "Count", "0");   // a new section goes at the end
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(TempDir::Read(file.Path()),
            "; kept comment\n[Settings]\nTabSize=8\nOther=x\nNew=v\n\n[Font]\nHeight=11\n\n"
            "[Paths]\nCount=0\n");
}

TEST_F(ProfileFileTest, AMissingFileReadsEmptyAndSaveMakesItsDirectory) {
  ProfileFile file(dir.File("deep/er/PELLORA.INI"));
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetInt("Settings", "Recurse", 1), 1);
  file.WriteInt("Settings", "Recurse", 0);
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(TempDir::Read(file.Path()), "[Settings]\nRecurse=0\n");
}

TEST_F(ProfileFileTest, AFullDiskLeavesTheOldFile) {
  std::string path = dir.Write("PELLORA.INI", "[Settings]\nTabSize=2\n");
  ProfileFile file(path);
  ASSERT_TRUE(file.Load());
  file.WriteString("Searches", "Search1", std::string(4096, 'x'));
  {
    test::FileSizeLimit full(1024);
    EXPECT_FALSE(file.Save());
  }
  EXPECT_EQ(TempDir::Read(path), "[Settings]\nTabSize=2\n");
}

TEST(DefaultProfilePath, FollowsPelloraIniThenXdgConfigHome) {
  const char* saved = std::getenv("PELLORA_INI");
  std::string keep = saved ? saved : "";
  ::setenv("PELLORA_INI", "/tmp/x/PELLORA.INI", 1);
  EXPECT_EQ(DefaultProfilePath(), "/tmp/x/PELLORA.INI");
  ::unsetenv("PELLORA_INI");
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(DefaultProfilePath(), "/tmp/cfg/pellora/PELLORA.INI");
  if (saved) ::setenv("PELLORA_INI", keep.c_str(), 1);
}

TEST(DecimalText, MarginsReadLikeAtofAndWriteSixDecimals) {
  EXPECT_FLOAT_EQ(ParseMargin("0.25"), 0.25f);
  EXPECT_FLOAT_EQ(ParseMargin(" +1.5in"), 1.5f);
  EXPECT_FLOAT_EQ(ParseMargin("-0.5"), -0.5f);
  EXPECT_FLOAT_EQ(ParseMargin("abc"), 0.0f);
  EXPECT_EQ(FormatMargin(0.25f), "0.250000");
  EXPECT_EQ(FormatMargin(0.5f), "0.500000");
}

}  // namespace
}  // namespace pellora
