// Case-blind comparison through the texts' UTF-16 form in the internal
// code page (GBK until start-up sets another).
#include <gtest/gtest.h>

#include "orvix/kernel/codepage.h"
#include "zephrin/game_logic_functions.h"

namespace zephrin {
namespace {

TEST(LuaStrcmp, LowersOnlyAToZOfWholeCharacters) {
  ASSERT_EQ(orvix::kernel::GetInternalCodePage(), 936);
  EXPECT_TRUE(luaStrcmp("Hello World", "hELLO wORLD"));
  EXPECT_TRUE(luaStrcmp("", nullptr));
  EXPECT_FALSE(luaStrcmp("abc", "abcd"));
  EXPECT_FALSE(luaStrcmp("[", "{")) << "only the letters";
  // 0x81 0x41 is one double-byte character whose second byte looks like
  // 'A'; lowering bytes would turn it into 0x81 0x61, another character.
  EXPECT_FALSE(luaStrcmp("\x81\x41", "\x81\x61"));
  EXPECT_TRUE(luaStrcmp("\x81\x41Q", "\x81\x41q"));
}

}  // namespace
}  // namespace zephrin
