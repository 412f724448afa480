// The script classes of the characters: the local player's actor table
// names it as a "ClientUser", whose members reach the base's and the
// kinds' state and operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/bindings/binding_steps.h"
#include "client/characters/char_model_config.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_user.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharUser;

// Adds nothing to its base; it only gives these tests a suite name of their own.
class CharScriptTest : public CharClassTest {};

TEST_F(CharScriptTest, LocalPlayerIsAClientUserToItsActor) {
  CClientCharUser user(0);
  user.Name = "Mira";
  user.setDBID(31);
  // The script's setBattleState() records its first and last arguments and leaves m out, so the
  // "state true true" expected below shows what setStandInBattle(true, false) passed as a and b.
  define(user,
         "function A.setBattleState(self, a, m, b) rec('state', a, b) end\n"
         "function A.getBattleState(self) return false end");
  // The expected index is pasted into the script from the user itself, so the test does not depend
  // on how many characters were created before.
  EXPECT_TRUE(
      run("local u = A._pUnit\n"
          "assert(u.Name == 'Mira', 'name')\n"
          "assert(u.DBID == 31, 'dbid')\n"
          "assert(u._nType == 1, 'type')\n"
          "assert(u:GetCharType() == 1, 'char type')\n"
          "assert(u._nCharIndex == " +
          std::to_string(user._nCharIndex) +
          ", 'index')\n"
          "u.Name = 'Tala'\n"
          "u._bCheckLanded = false\n"
          "u:setStandInBattle(true, false)"));
  // What the script wrote is checked on the C++ object: its false arrives in _bCheckLanded as 0.
  EXPECT_EQ(user.Name, "Tala");
  EXPECT_EQ(user._bCheckLanded, 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"state true true"}));
  EXPECT_TRUE(run("assert(ClientUser ~= nil and ClientPlayer ~= nil and ClientChar ~= nil)"));
  // No constructor: scripts only receive existing characters.
  EXPECT_FALSE(run("local c = ClientChar(0)"));
}

TEST_F(CharScriptTest, BaseCharacterIsAClientChar) {
  CClientCharBase c(0);
  define(c, "");
  // A name the class does not have reads as nil instead of raising an error, which is why the
  // script can compare it.
  EXPECT_TRUE(
      run("assert(A._pUnit.Height > 1.8 and A._pUnit._nType == 0)\n"
          "assert(A._pUnit.setStandInBattle == nil)"));
}

TEST_F(CharScriptTest, TheCharacterBindingTakesStepSixOnce) {
  client::characters::installCharacterLuaBinding();
  // The second call must change nothing. That add() then answers false shows that a taken step
  // refuses another function.
  client::characters::installCharacterLuaBinding();
  EXPECT_FALSE(cvbind::masterBindingTable().empty(6));
  EXPECT_FALSE(cvbind::masterBindingTable().add(6, &client::characters::regCharacterLua));
}

// A look table's entry reads as "CharModelConfig" with its four numbers,
// which the scripts cannot change.
TEST_F(CharScriptTest, LookEntriesReadAsCharModelConfig) {
  client::characters::CharModelConfig entry;
  entry._nLookID = 12;
  entry._nHitTime = 700;
  entry._nWeaponType = 3;
  entry._nArmorType = 4;
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // Lua gets a pointer to a const local, not an object it may change. The global is therefore
  // emptied at the end, before entry goes out of scope.
  luabind::globals(L)["look"] = static_cast<const client::characters::CharModelConfig*>(&entry);
  EXPECT_TRUE(
      run("assert(look._nLookID == 12, 'id') assert(look._nHitTime == 700, 'hit')\n"
          "assert(look._nWeaponType == 3, 'weapon') assert(look._nArmorType == 4, 'armor')"));
  // The write must fail as a script error, and the C++ value must still be 12 afterwards.
  EXPECT_FALSE(run("look._nLookID = 5"));
  EXPECT_EQ(entry._nLookID, 12u);
  luabind::globals(L)["look"] = luabind::object();
}

}  // namespace
}  // namespace cvchars::test
