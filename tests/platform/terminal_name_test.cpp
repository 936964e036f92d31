#include "platform/terminal_name.h"

#include <gtest/gtest.h>

#include <string>

namespace pellora {
namespace {

TEST(HoldsControlCharacterTest, OnlyWhatATerminalActsOnCounts) {
  const struct {
    std::string name;
    bool holds;
  } cases[] = {
      {"/src/plain name; $HOME 'quoted'.txt", false},
      {"caf\xc3\xa9", false},
      {"caf\xe9", false},       // no UTF-8, but no control either
      {"\xc2\xa0nbsp", false},  // U+00A0 follows the C1 controls
      {"evil\necho INJECTED\n.txt", true},
      {"cr\r", true},
      {"\033[31mred", true},
      {"del\177", true},
      {"\xc2\x9b"
       "2J",
       true},  // CSI as UTF-8 writes it
      {"end\xc2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HoldsControlCharacter(c.name), c.holds) << c.name;
}

}  // namespace
}  // namespace pellora
