/*
 * Exercises the settings file: Load reads it, the getters return a value or the default of the
 * caller, the writers change keys and Save puts the result on disk. Several tests compare the
 * whole text after Save and the values after another Load, which pins both the format and the
 * round trip. A missing file loads as empty, but a path that failed to load must never be written.
 * The last two tests cover the default path and the text form of margins.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/decimal_text.h"
#include "support/file_size_limit.h"
#include "support/hang_guard.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using test::TempDir;

class ProfileFileTest : public ::testing::Test {
 protected:
  // Puts content under the fixture's one file name and loads it. The returned object keeps the
  // path, so a test can go on to Save and Load.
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
  // Blanks around the equals sign and at the end of the line are not part of the value.
  EXPECT_EQ(file.GetString("Font", "facename", "Arial", 31), "DejaVu Sans");
  EXPECT_EQ(file.GetString("Font", "Missing", "Arial", 31), "Arial");
  EXPECT_EQ(file.GetInt("Nowhere", "TabSize", 2), 2);
}

TEST_F(ProfileFileTest, IntegersReadAsLeadingDigitsElseTheDefault) {
  // Without digits the result is the default, here 99, and not 0. A number too large for int stops
  // at 2147483647.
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
  // The last argument is the most bytes to return, so 600 come back as 511.
  EXPECT_EQ(file.GetString("Searches", "Search1", "", 511).size(), 511u);
}

// Each value as the writer leaves it in the file, and read back from there.
TEST_F(ProfileFileTest, AValueWithALineBreakOrEdgeBlanksReadsBackExactly) {
  struct Case {
    std::string value;
    std::string line;
  } cases[] = {
      {"/srv/Src/", "K=/srv/Src/"},
      {"foo[3]bar", "K=foo[3]bar"},
      {"c:\\dir\\", "K=c:\\dir\\"},
      {"say \"hi\"", "K=say \"hi\""},
      {"caf\xe9 \xc3\xa9", "K=caf\xe9 \xc3\xa9"},
      {"[Font]", "K=[Font]"},
      {"", "K="},
      {"  int  ", "K=\"  int  \""},
      {"/home/u/notes\n[Font]\nFaceName=Injected",
       "K=\"/home/u/notes\\n[Font]\\nFaceName=Injected\""},
      {"a\r", "K=\"a\\r\""},
      {"\tx", "K=\"\\tx\""},
      {"\"quoted\"", "K=\"\\\"quoted\\\"\""},
      {"\"", "K=\"\\\"\""},
      {"\\ \x01\x7f" + std::string(1, '\0'), "K=\"\\\\ \\x01\\x7f\\x00\""},
  };
  for (const Case& c : cases) {
    // The odd spacing of B= 2 shows whether Save reformats lines it was not asked to change, and
    // the second section shows that K joins the end of the first.
    ProfileFile file = Read("[S]\nA=1\n[T]\nB= 2\n");
    file.WriteString("S", "K", c.value);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(TempDir::Read(file.Path()), "[S]\nA=1\n" + c.line + "\n[T]\nB= 2\n") << c.line;
    ASSERT_TRUE(file.Load());
    // This default tells a lost key from a value that is empty.
    EXPECT_EQ(file.GetString("S", "K", "<missing>", 4096), c.value) << c.line;
    EXPECT_EQ(file.GetString("T", "B", "", 9), "2");
  }
}

TEST_F(ProfileFileTest, ALineBreakInAValueInjectsNoSection) {
  // Written raw, the line break in the new value would put a second [Font] section ahead of the
  // real one.
  ProfileFile file = Read("[Settings]\nLastFile=\nTabSize=4\n\n[Font]\nFaceName=DejaVu Sans\n");
  file.WriteString("Settings", "LastFile", "/home/u/notes\n[Font]\nFaceName=Injected");
  ASSERT_TRUE(file.Save());
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetString("Font", "FaceName", "", 31), "DejaVu Sans");
  EXPECT_EQ(file.GetInt("Settings", "TabSize", 2), 4);
}

// Hand-written values: only a matching pair of quotes is taken away.
TEST_F(ProfileFileTest, QuotedValuesAreDecodedAndUnquotedOnesReadAsWritten) {
  // A lone quote is no pair and stays. Inside a pair, an unknown escape such as \q or \x4g is kept
  // as written while \x41 becomes A, and the last quote closes the value even after a backslash.
  // Without quotes nothing is decoded, so a\nb keeps its backslash.
  struct Case {
    const char* line;
    const char* value;
  } cases[] = {
      {"K=\"  a  \"", "  a  "},
      {"K = \"x\"  ", "x"},
      {"K=\"a\"b\"", "a\"b"},
      {"K=\"\"", ""},
      {"K=\"", "\""},
      {"K=\"ab", "\"ab"},
      {"K=\"a\\qb\\\"", "a\\qb\\"},
      {"K=\"\\x4g\\x41\"", "\\x4gA"},
      {"K=a\\nb", "a\\nb"},
      {"K=  int  ", "int"},
  };
  for (const Case& c : cases) {
    ProfileFile file = Read(std::string("[S]\n") + c.line + "\n");
    EXPECT_EQ(file.GetString("S", "K", "<missing>", 99), c.value) << c.line;
  }
  // The buffer size counts the decoded bytes.
  EXPECT_EQ(Read("[S]\nK=\"\\x41\\x42\\x43\"\n").GetString("S", "K", "", 2), "AB");
}

TEST_F(ProfileFileTest, WritingAKeyKeepsEveryOtherLine) {
  ProfileFile file = Read("; kept comment\n[Settings]\nTabSize=2\nOther=x\n\n[Font]\nHeight=11\n");
  file.WriteInt("SETTINGS", "tabsize", 8);   // an existing key keeps its spelling
  file.WriteString("Settings", "New", "v");  // a new key joins its section
  file.WriteString("Paths", "Count", "0");   // a new section goes at the end
  ASSERT_TRUE(file.Save());
  // New goes in before the blank line that ends [Settings], and [Paths] gets a blank line in front
  // of it.
  EXPECT_EQ(TempDir::Read(file.Path()),
            "; kept comment\n[Settings]\nTabSize=8\nOther=x\nNew=v\n\n[Font]\nHeight=11\n\n"
            "[Paths]\nCount=0\n");
}

// Each save took one more CR off a line that ended in two; a CR LF line still
// comes back with a plain line feed, as before.
TEST_F(ProfileFileTest, ALineEndingInCarriageReturnsLosesNoMoreOfThemAtEachSave) {
  ProfileFile file = Read("; note\r\r\n[S]\r\nK=v\r\r\r\n");
  // The second round shows that the text has settled and does not shrink with each save.
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(TempDir::Read(file.Path()), "; note\r\r\n[S]\nK=v\r\r\r\n");
    ASSERT_TRUE(file.Load());
    // The carriage returns kept in the file are not part of the value.
    EXPECT_EQ(file.GetString("S", "K", "", 9), "v");
  }
}

TEST_F(ProfileFileTest, AMissingFileReadsEmptyAndSaveMakesItsDirectory) {
  ProfileFile file(dir.File("deep/er/PELLORA.INI"));
  // A missing file is no error, so a first start works with defaults alone.
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetInt("Settings", "Recurse", 1), 1);
  file.WriteInt("Settings", "Recurse", 0);
  // Both missing directories, deep and er, have to be made on the way.
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(TempDir::Read(file.Path()), "[Settings]\nRecurse=0\n");
}

TEST_F(ProfileFileTest, AFullDiskLeavesTheOldFile) {
  std::string path = dir.Write("PELLORA.INI", "[Settings]\nTabSize=2\n");
  ProfileFile file(path);
  ASSERT_TRUE(file.Load());
  file.WriteString("Searches", "Search1", std::string(4096, 'x'));
  {
    // The new text is over 4096 bytes and cannot fit in 1024. The limit ends with the block,
    // before the old file is read back.
    test::FileSizeLimit full(1024);
    EXPECT_FALSE(file.Save());
  }
  EXPECT_EQ(TempDir::Read(path), "[Settings]\nTabSize=2\n");
}

// A FIFO blocked the open, a device was read forever, and either would have
// been replaced by a regular file at exit.
TEST_F(ProfileFileTest, ASettingsPathThatIsNoRegularFileHangsNothingAndIsNeverWritten) {
  std::string directory = dir.File("dir"), fifo = dir.File("fifo"), zero = dir.File("zero");
  ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The path is a link to a device, so the check has to look at what the link leads to.
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  for (const std::string& path : {directory, fifo, zero}) {
    struct stat before {};
    // lstat looks at the link itself, so a link replaced by a regular file would show in the inode
    // or mode.
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    {
      // A blocking open or an endless read would otherwise stall the whole test run.
      test::HangGuard guard(10);
      ProfileFile file(path);
      EXPECT_FALSE(file.Load()) << path;
      EXPECT_EQ(file.LoadError(), "not a regular file");
      // After a failed load the getters still work and give the default.
      EXPECT_EQ(file.GetInt("Settings", "TabSize", 2), 2);
      file.WriteInt("Settings", "TabSize", 8);
      EXPECT_FALSE(file.Save()) << path;
      EXPECT_FALSE(ProfileFile(path).Save()) << path;  // never read: the path is looked at again
    }
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << path;
    EXPECT_EQ(after.st_mode, before.st_mode) << path;
  }
  auto entries = std::filesystem::directory_iterator(dir.Path());
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 3);  // no temporary left behind
}

TEST_F(ProfileFileTest, ALinkToARegularFileKeepsWorking) {
  std::string target = dir.Write("real.ini", "[Settings]\nTabSize=4\n");
  std::string link = dir.File("PELLORA.INI");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ProfileFile file(link);
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetInt("Settings", "TabSize", 2), 4);
  file.WriteInt("Settings", "TabSize", 8);
  ASSERT_TRUE(file.Save());
  // Read again through the link, which shows that the saved value is found there; whether the path
  // is still a link is not checked.
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetInt("Settings", "TabSize", 2), 8);
}

// Writing what was not read would throw away every line of the file.
TEST_F(ProfileFileTest, AFileThatCouldNotBeReadIsNeverWritten) {
  std::string path = dir.Write("PELLORA.INI", "[Settings]\nTabSize=4\n");
  // 64 MiB, four times the 16 MiB that Load accepts. Growing the file leaves its first lines in
  // place, so there are real settings to lose.
  constexpr std::uintmax_t kHuge = std::uintmax_t{64} << 20;
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kHuge)), 0);  // sparse: no disk taken
  ProfileFile file(path);
  EXPECT_FALSE(file.Load());
  EXPECT_EQ(file.LoadError(), "larger than 16 MiB");
  file.WriteInt("Settings", "TabSize", 8);
  EXPECT_FALSE(file.Save());
  // An unchanged size shows that the refused Save did not replace the file by the one key in
  // memory.
  EXPECT_EQ(std::filesystem::file_size(path), kHuge);
}

TEST(DefaultProfilePath, FollowsPelloraIniThenXdgConfigHome) {
  const char* saved = std::getenv("PELLORA_INI");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv or
  // unsetenv.
  std::string keep = saved ? saved : "";
  ::setenv("PELLORA_INI", "/tmp/x/PELLORA.INI", 1);
  EXPECT_EQ(DefaultProfilePath(), "/tmp/x/PELLORA.INI");
  ::unsetenv("PELLORA_INI");
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  // Only with PELLORA_INI gone does the configuration directory decide, and the file then goes
  // into a pellora directory below it.
  EXPECT_EQ(DefaultProfilePath(), "/tmp/cfg/pellora/PELLORA.INI");
  if (saved) ::setenv("PELLORA_INI", keep.c_str(), 1);
}

TEST(DecimalText, MarginsReadLikeAtofAndWriteSixDecimals) {
  EXPECT_FLOAT_EQ(ParseMargin("0.25"), 0.25f);
  // Reading skips blanks in front, takes a sign and stops at the first character that fits no
  // number, so the unit is ignored. Text without a number gives 0.
  EXPECT_FLOAT_EQ(ParseMargin(" +1.5in"), 1.5f);
  EXPECT_FLOAT_EQ(ParseMargin("-0.5"), -0.5f);
  EXPECT_FLOAT_EQ(ParseMargin("abc"), 0.0f);
  EXPECT_EQ(FormatMargin(0.25f), "0.250000");
  EXPECT_EQ(FormatMargin(0.5f), "0.500000");
}

}  // namespace
}  // namespace pellora
